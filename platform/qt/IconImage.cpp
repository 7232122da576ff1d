#include "qt/IconImage.h"

#include <cstring>

#include "win32/Icons.h"

namespace layer {

QImage IconImage(HICON icon) {
  const IconPicture* picture = IconPictureOf(icon);
  if (!picture || picture->width <= 0 || picture->height <= 0) return {};
  const auto width = static_cast<std::size_t>(picture->width);
  if (picture->pixels.size() != width * static_cast<std::size_t>(picture->height)) return {};
  // Both keep a pixel as 0xAARRGGBB in one 32-bit word, top row first.
  QImage image(picture->width, picture->height, QImage::Format_ARGB32);
  for (int y = 0; y < picture->height; ++y)
    std::memcpy(image.scanLine(y), picture->pixels.data() + static_cast<std::size_t>(y) * width, width * 4);
  return image;
}

}  // namespace layer
