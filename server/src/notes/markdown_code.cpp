#include "notes/markdown_code.hpp"

#include "notes/note_text.hpp"

#include <algorithm>

namespace morvantile::notes {

namespace {

struct Fence {
  char32_t mark = 0;
  std::size_t length = 0;
};

std::size_t leading_spaces(std::u32string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

std::size_t run_of(std::u32string_view text, std::size_t at, char32_t mark) {
  std::size_t n = 0;
  while (at + n < text.size() && text[at + n] == mark) ++n;
  return n;
}

// An opening fence: at most three spaces, three or more backticks or tildes;
// a backtick fence's info string may not hold a backtick.
bool opens_fence(std::u32string_view line, Fence& fence) {
  const auto indent = leading_spaces(line);
  if (indent > 3 || indent >= line.size()) return false;
  const char32_t mark = line[indent];
  if (mark != '`' && mark != '~') return false;
  const auto length = run_of(line, indent, mark);
  if (length < 3) return false;
  if (mark == '`' && line.substr(indent + length).find(U'`') != std::u32string_view::npos) return false;
  fence = {mark, length};
  return true;
}

bool closes_fence(std::u32string_view line, const Fence& fence) {
  const auto indent = leading_spaces(line);
  if (indent > 3) return false;
  const auto length = run_of(line, indent, fence.mark);
  return length >= fence.length && is_blank(line.substr(indent + length));
}

// Inline code spans of one paragraph.
void mark_spans(std::u32string_view text, std::size_t start, std::size_t end, std::vector<bool>& code) {
  for (std::size_t i = start; i < end;) {
    if (text[i] == '\\') {
      i += 2;
      continue;
    }
    if (text[i] != '`') {
      ++i;
      continue;
    }
    const auto length = run_of(text.substr(0, end), i, U'`');
    std::size_t close = end;
    for (std::size_t j = i + length; j < end;) {
      if (text[j] != '`') {
        ++j;
        continue;
      }
      const auto other = run_of(text.substr(0, end), j, U'`');
      if (other == length) {
        close = j;
        break;
      }
      j += other;
    }
    if (close == end) {
      i += length;  // an unclosed run is plain text
      continue;
    }
    for (std::size_t k = i; k < close + length; ++k) code[k] = true;
    i = close + length;
  }
}

}  // namespace

bool is_blank(std::u32string_view text) {
  for (char32_t c : text)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}

std::string line_context(std::u32string_view text, const MarkdownCode& code, std::size_t start, std::size_t end) {
  constexpr std::size_t around = 80;
  auto line = std::upper_bound(code.lines.begin(), code.lines.end(), start,
                               [](std::size_t at, const TextLine& l) { return at < l.start; });
  --line;
  const auto from = start - std::min(start - line->start, around);
  const auto to = std::min(line->end, end + around);
  std::string out = from > line->start ? "…" : "";
  out += encode_utf8(text.substr(from, to - from));
  if (to < line->end) out += "…";
  return out;
}

MarkdownCode find_code(std::u32string_view text) {
  MarkdownCode result;
  result.code.assign(text.size(), false);
  for (std::size_t at = 0;;) {
    const auto newline = text.find(U'\n', at);
    const auto end = newline == std::u32string_view::npos ? text.size() : newline;
    result.lines.push_back({at, end, false});
    if (newline == std::u32string_view::npos) break;
    at = newline + 1;
  }

  Fence open;  // a fence is open while its length is not zero
  bool in_paragraph = false;
  std::size_t paragraph_start = 0, paragraph_end = 0;  // the current run of non-blank lines
  auto flush = [&] {
    if (in_paragraph) mark_spans(text, paragraph_start, paragraph_end, result.code);
    in_paragraph = false;
  };
  for (auto& line : result.lines) {
    const auto content = text.substr(line.start, line.end - line.start);
    const auto through = line.end < text.size() ? line.end + 1 : line.end;  // with its line break
    Fence fence;
    if (open.length) {
      line.fenced = true;
      for (auto k = line.start; k < through; ++k) result.code[k] = true;
      if (closes_fence(content, open)) open = {};
    } else if (opens_fence(content, fence)) {
      flush();
      open = fence;
      line.fenced = true;
      for (auto k = line.start; k < through; ++k) result.code[k] = true;
    } else if (is_blank(content)) {
      flush();
    } else {
      if (!in_paragraph) in_paragraph = true, paragraph_start = line.start;
      paragraph_end = line.end;
    }
  }
  flush();
  return result;
}

}  // namespace morvantile::notes
