/*
 * Sends debug text to the sink installed by SetDebugOutputSink, or with none, to stderr through
 * Cp1252ToUtf8 when VARNO_DEBUG_OUTPUT is set; null text is dropped.
 */
#include "win32/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "win32/Codepage.h"

namespace {

std::mutex g_mutex;
std::function<void(std::string_view)> g_sink;

}  // namespace

void OutputDebugString(LPCSTR text) {
  if (!text) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_sink) {
    // The sink runs while g_mutex is held, so it must not call SetDebugOutputSink.
    g_sink(text);
    return;
  }
  if (std::getenv("VARNO_DEBUG_OUTPUT")) std::fputs(layer::Cp1252ToUtf8(text).c_str(), stderr);
}

namespace layer {
void SetDebugOutputSink(std::function<void(std::string_view)> sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = std::move(sink);
}
}  // namespace layer
