// Precondition checks for the image core, the engine and every other module.
//
// A failed check is a programming error: it prints the function, the source path relative to
// src/ without extension, the line and the condition text to standard error, then aborts.
//
//   JTCheck(img->retainCounter > 0);   // reports "img->retainCounter > 0"
//   JTCheck(0);                        // an unreachable branch, reports "0"
//   JTCheckText(ok, "img->d");          // when the reported text must differ from the code
#pragma once

#include <string_view>

namespace jt_detail {

// "/abs/path/src/JTCore/JTImage.cpp" -> "JTCore/JTImage"
constexpr std::string_view sourceName(std::string_view path) {
  const std::string_view marker = "src/";
  std::size_t start = path.rfind(marker);
  start = start == std::string_view::npos ? 0 : start + marker.size();
  std::string_view rest = path.substr(start);
  std::size_t dot = rest.rfind('.');
  std::size_t slash = rest.rfind('/');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    rest = rest.substr(0, dot);
  return rest;
}

[[noreturn]] void checkFailed(const char* function, std::string_view source, int line,
                              const char* condition);

}  // namespace jt_detail

#define JTCheckText(cond, text)                                                              \
  do {                                                                                       \
    if (!(cond)) [[unlikely]]                                                                \
      ::jt_detail::checkFailed(__func__, ::jt_detail::sourceName(__FILE__), __LINE__, text); \
  } while (0)

#define JTCheck(cond) JTCheckText(cond, #cond)
