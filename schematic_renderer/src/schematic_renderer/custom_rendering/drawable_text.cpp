#include "schematic_renderer/custom_rendering/drawable_text.hpp"

#include "schematic_renderer/custom_rendering/custom.hpp"
#include "schematic_renderer/custom_rendering/debug_shapes.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace rovanta_schematic_renderer::custom_rendering {
namespace {

// A number the reader turns back into exactly `value`: read as a double and
// rounded to single precision.
void append_number(std::string& out, float value) {
  if (std::isinf(value)) {
    out += value > 0 ? "1e39" : "-1e39";  // beyond the single range: infinite
    return;
  }
  char buffer[32];
  auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
  double back = 0;
  std::from_chars(buffer, shortest.ptr, back);
  if (!(std::abs(back) <= std::numeric_limits<float>::max()) ||
      std::bit_cast<std::uint32_t>(static_cast<float>(back)) != std::bit_cast<std::uint32_t>(value)) {
    // The double of the same value always reads back exactly.
    shortest = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
  }
  out.append(buffer, shortest.ptr);
}

void append_numbers(std::string& out, std::string_view variant, std::initializer_list<float> values) {
  out += "{\"";
  out += variant;
  out += "\":[";
  bool first = true;
  for (const float v : values) {
    if (!first) out += ',';
    first = false;
    append_number(out, v);
  }
  out += "]}";
}

void append_escaped(std::string& out, std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 0xF];
    } else {
      out += c;  // the reader passes every other byte unchanged
    }
  }
}

// The records that are drawn, their texts cut to the panel lines they show.
std::string shapes_text(const CustomList& list) {
  std::string out = "[";
  std::size_t lines_used = 0;
  std::vector<std::string> lines;
  for (const Custom& record : list.records) {
    if (out.size() > 1) out += ',';
    if (const auto* s = std::get_if<Sphere>(&record)) {
      append_numbers(out, "Sphere", {s->x, s->y, s->z, s->radius, s->r, s->g, s->b, s->a});
    } else if (const auto* l = std::get_if<Line>(&record)) {
      append_numbers(out, "Line", {l->x1, l->y1, l->z1, l->x2, l->y2, l->z2, l->width, l->r, l->g, l->b, l->a});
    } else {
      lines.clear();
      if (lines_used < max_panel_lines) append_panel_lines(std::get<Text>(record).text, lines, max_panel_lines - lines_used);
      lines_used += lines.size();
      out += "{\"Text\":\"";
      for (const std::string& line : lines) {
        append_escaped(out, line);
        // A line ending in a carriage return keeps it: the reader drops one.
        append_escaped(out, line.ends_with('\r') ? "\r\n" : "\n");
      }
      out += "\"}";
    }
  }
  out += ']';
  return out;
}

// The raw text's panel lines as they stand. A line longer than is drawn keeps
// the bytes that decide where it is cut, then an "x"; when lines are left
// over, an "x" line follows. Neither is drawn, and either keeps the text from
// reading as a shape list: a JSON string cannot hold a raw line feed, so the
// "x" is outside any string.
std::string raw_text(std::string_view text) {
  std::string out;
  std::size_t lines = 0;
  while (!text.empty() && lines < max_panel_lines) {
    const std::size_t feed = text.find('\n');
    const std::string_view line = text.substr(0, feed);
    text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
    std::string_view shown = line;
    if (shown.ends_with('\r')) shown.remove_suffix(1);
    if (shown.size() > max_line_bytes) {
      out.append(shown.substr(0, max_line_bytes + 1));
      out += 'x';
    } else {
      out.append(line);
    }
    out += '\n';
    ++lines;
  }
  if (!text.empty()) out += "x\n";
  return out;
}

}  // namespace

std::string drawable_text(std::string text) {
  const auto list = read_customs(text, max_records);
  std::string kept = list ? shapes_text(*list) : raw_text(text);
  if (kept.size() >= text.size()) {
    text.shrink_to_fit();
    return text;
  }
  kept.shrink_to_fit();
  return kept;
}

}  // namespace rovanta_schematic_renderer::custom_rendering
