/*
 * Walks a compiled resource image record by record, checks each header's sizes against the image,
 * and keeps the records after the leading empty one as pointers into that image. A record's data
 * is then checked by its numeric type, using the reader that matches the type. Version blocks are
 * read here as a tree of nodes, each bounded by its parent's end and by its own length, with the
 * depth of nesting capped. Failures carry a short reason, and DescribeResource names a record in
 * such messages.
 */
#include "win32/ResourceFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "win32/DialogTemplate.h"
#include "win32/GdiTypes.h"
#include "win32/IconResources.h"
#include "win32/MenuTemplate.h"

namespace layer {
namespace {

// Ordinal resource types as .res headers store them; CheckResourceData switches on these.
constexpr WORD kCursor = 1, kBitmap = 2, kIcon = 3, kMenu = 4, kDialog = 5, kString = 6, kAccelerator = 9,
               kGroupCursor = 12, kGroupIcon = 14, kVersion = 16;

// Sets the reason and returns false, so a check can fail in a single return statement.
bool Failed(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

bool CheckBitmap(const BYTE* data, DWORD size, std::string& error) {
  BITMAPINFOHEADER header;
  if (size < sizeof header) return Failed(error, "the bitmap is shorter than its header");
  std::memcpy(&header, data, sizeof header);
  // biSize may exceed the struct but must lie within the data; the height may be negative but not
  // zero, and a bit count above 32 is refused.
  if (header.biSize < sizeof header || header.biSize > size || header.biWidth <= 0 || header.biHeight == 0 ||
      header.biBitCount == 0 || header.biBitCount > 32)
    return Failed(error, "the bitmap's header is impossible");
  return true;
}

// A node of a version block and, inside it, its children. The node's own
// length is checked against its parent's end before anything of it is read,
// and its key and value are read within that length only.
bool ReadVersionNode(const BYTE* base, std::size_t end, std::size_t& position, VersionNode& node, int depth) {
  // Six bytes hold the three WORDs of length, value length and type; nesting deeper than six
  // levels is refused, which bounds the recursion.
  if (depth > 6 || position > end || end - position < 6) return false;
  const std::size_t start = position;
  // This reader, bounded by the parent's end, only fetches the length; the next one is bounded by
  // this node's end, so the key and value cannot be read from a sibling.
  ResourceReader head(base, end);
  head.Skip(start);
  const WORD length = head.Word();
  if (!head.Ok() || length < 6 || length > end - start) return false;
  const std::size_t nodeEnd = start + length;
  ResourceReader reader(base, nodeEnd);
  reader.Skip(start + 2);
  const WORD valueLength = reader.Word();
  const WORD type = reader.Word();
  node.key = reader.Text();
  reader.Align(4);
  if (!reader.Ok()) return false;
  // Type 1 counts its value in UTF-16 units, other types in bytes, and the count is clamped to the
  // bytes left in the node. Example: type 1 with length 5 asks for 10 bytes, and an overstated
  // length still reads only within the node.
  const std::size_t valueBytes = std::min<std::size_t>(type == 1 ? valueLength * 2u : valueLength, reader.Left());
  if (type == 1) {
    std::size_t units = valueBytes / 2;
    std::vector<WORD> text(units);
    if (units) std::memcpy(text.data(), reader.Here(), units * 2);
    while (units > 0 && text[units - 1] == 0) --units;
    // Trailing NUL units are dropped first, so a value stored with its terminator reads as its
    // text alone.
    std::optional<std::string> converted = Utf16ToCp1252(text.data(), units);
    if (!converted) return false;
    node.text = *converted;
  } else {
    node.value.assign(reader.Here(), reader.Here() + valueBytes);
  }
  reader.Skip(valueBytes);
  reader.Align(4);
  position = reader.Position();
  // Every child must move the position forward, which ends the loop on a node that reads no bytes;
  // between children the position is rounded up to four, counted from the block's start.
  while (position < nodeEnd) {
    VersionNode child;
    const std::size_t before = position;
    if (!ReadVersionNode(base, nodeEnd, position, child, depth + 1) || position <= before) return false;
    node.children.push_back(std::move(child));
    if (std::size_t rest = position % 4) position += 4 - rest;
  }
  // Padding after the last child is covered by jumping to the node's declared end.
  position = nodeEnd;
  return true;
}

// The version block: every node must lie within its parent, as the
// platform's readers look for keys inside each length only.
bool CheckVersion(const BYTE* data, DWORD size, std::string& error) {
  VersionNode root;
  if (!ReadVersionBlock(data, size, root))
    return Failed(error, "the version block is cut short, not one, or has a node that runs past its parent");
  return true;
}

}  // namespace

// The first record must be the empty one, with no data and type 0, and it is dropped; the kept
// records point into image, which must outlive them.
bool ReadResourceFile(const BYTE* image, std::size_t size, std::vector<ResourceRecord>& records, std::string& error) {
  records.clear();
  ResourceReader reader(image, size);
  bool first = true;
  while (reader.Left() > 0) {
    std::size_t start = reader.Position();
    DWORD dataSize = reader.Dword();
    DWORD headerSize = reader.Dword();
    ResourceRecord record;
    record.type = reader.NameOrOrdinal();
    record.name = reader.NameOrOrdinal();
    reader.Align(4);
    reader.Dword();  // data version
    reader.Word();   // memory flags
    record.language = reader.Word();
    reader.Dword();  // version
    reader.Dword();  // characteristics
    // A header needs at least 32 bytes (two sizes, an ordinal type and name, and the fixed
    // fields), must lie within the image, and must cover every field just read.
    if (!reader.Ok() || headerSize < 32 || headerSize > size - start || reader.Position() > start + headerSize)
      return Failed(error, "a record header at byte " + std::to_string(start) + " is cut short or damaged");
    std::size_t dataStart = start + headerSize;
    if (dataSize > size - dataStart)
      return Failed(error, "the data of " + DescribeResource(record) + " runs past the end of the file");
    if (first && (dataSize != 0 || !record.type.IsEmpty()))
      return Failed(error, "the file does not begin with the empty record of a resource file");
    record.data = image + dataStart;
    record.size = dataSize;
    if (!first) records.push_back(record);
    first = false;
    // The next record starts after this one's data, rounded up to four; Align stops at the image's
    // end, so a last record without padding ends the loop.
    ResourceReader rest(image, size);
    rest.Skip(dataStart + dataSize);
    rest.Align(4);
    reader = rest;
  }
  // An image with no record at all, not even the empty first one, is refused.
  if (first) return Failed(error, "the file is empty");
  return true;
}

bool ReadVersionBlock(const BYTE* data, std::size_t size, VersionNode& root) {
  std::size_t position = 0;
  root = VersionNode{};
  return ReadVersionNode(data, size, position, root, 0) && root.key == "VS_VERSION_INFO";
}

std::string DescribeResource(const ResourceRecord& record) {
  auto describe = [](const ResourceName& name) { return name.isNumber ? std::to_string(name.number) : name.text; };
  // Indexed by type ordinal, so type 5 and name 100 give "DIALOG 100"; the empty entries at 0, 13
  // and 15, and ordinals past 16, print as numbers.
  static const char* const typeNames[] = {"",           "CURSOR", "BITMAP",       "ICON", "MENU", "DIALOG",
                                          "STRING",     "FONTDIR", "FONT",        "ACCELERATOR", "RCDATA",
                                          "MESSAGETABLE", "GROUP_CURSOR", "", "GROUP_ICON", "", "VERSION"};
  std::string type = record.type.isNumber && record.type.number < std::size(typeNames) && *typeNames[record.type.number]
                         ? typeNames[record.type.number]
                         : describe(record.type);
  return type + " " + describe(record.name);
}

bool CheckResourceData(const ResourceRecord& record, std::string& error) {
  // Named types, and ordinals with no case below, pass unchecked; the locals are only scratch
  // output for the readers and are discarded after the check.
  if (!record.type.isNumber) return true;
  std::vector<std::string> texts;
  std::vector<MenuItemTemplate> menu;
  std::vector<AcceleratorEntry> accelerators;
  DialogTemplateInfo dialog;
  IconPicture picture;
  std::vector<IconGroupEntry> group;
  switch (record.type.number) {
    case kDialog:
      return ReadDialogTemplate(record.data, record.size, dialog, &error);
    case kMenu:
      return ReadMenuTemplate(record.data, record.size, menu, &error);
    case kString:
      return ReadStringBlock(record.data, record.size, texts) || Failed(error, "the string table is cut short");
    case kAccelerator:
      return ReadAcceleratorResource(record.data, record.size, accelerators, &error);
    case kBitmap:
      return CheckBitmap(record.data, record.size, error);
    case kIcon:
    case kCursor:
      return ReadIconPicture(record.data, record.size, record.type.number == kCursor, picture, &error);
    case kGroupIcon:
    case kGroupCursor:
      return ReadIconGroup(record.data, record.size, group, &error);
    case kVersion:
      return CheckVersion(record.data, record.size, error);
    default:
      return true;
  }
}

}  // namespace layer
