/*
 * Parses a subset of the OBJ model format into named lists of triangle vertices, and offers
 * helpers to recompute flat normals, scale, merge and normalise them. try_parse splits the text
 * into lines and feeds each one to a Parser. The Parser collects positions, texture coordinates
 * and normals, turns each face into a fan of triangles, and files pending triangles under the
 * current name when an object or group line arrives. Other line kinds are ignored. The first bad
 * line ends parsing with its 1-based line number.
 */
#include "vistrel/obj.hpp"

#include "utf8/utf8.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace vistrel::obj {
namespace {

// The whole token must be a number: "+2" gives 2, while "1.5x" and "" fail.
std::expected<float, std::string> parse_float(std::string_view token) {
  std::string_view digits = token;
  // A leading plus is a valid number in model files; from_chars does not take it.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  float value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return std::unexpected(fmt::format("invalid float literal {}", logging::debug_quoted(token)));
  }
  return value;
}

// A minus sign fails, since the value is unsigned; zero parses here and is rejected by lookup.
std::expected<std::size_t, std::string> parse_index(std::string_view token) {
  std::string_view digits = token;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return std::unexpected(fmt::format("invalid index {}", logging::debug_quoted(token)));
  }
  return value;
}

// OBJ indices start at 1: index 1 is list[0], and 0 or any index past the size is an error.
template <typename T>
std::expected<T, std::string> lookup(const std::vector<T>& list, std::size_t index, std::string_view what) {
  if (index == 0 || index > list.size()) {
    return std::unexpected(
        fmt::format("{} index out of range: the len is {} but the index is {}", what, list.size(), index));
  }
  return list[index - 1];
}

struct Parser {
  std::vector<geom::Vec3<float>> positions;
  std::vector<geom::Vec2<float>> texture_coordinates;
  std::vector<geom::Vec3<float>> normals;
  std::string name{unnamed_object};
  std::vector<Vertex> triangles;
  Model model;

  // Token 0 is the keyword, and tokens 1..count are read; extra tokens are ignored. "v 1 2" asking
  // for three values gives "missing value".
  std::expected<std::vector<float>, std::string> numbers(std::string_view line, std::size_t count) const {
    const auto tokens = utf8::split_white_space(line);
    std::vector<float> values;
    for (std::size_t i = 1; i <= count; ++i) {
      if (i >= tokens.size()) return std::unexpected(std::string("missing value"));
      auto v = parse_float(tokens[i]);
      if (!v) return std::unexpected(v.error());
      values.push_back(*v);
    }
    return values;
  }

  // All three of position, texture coordinate and normal are required. "1/2" lacks a part, and
  // "1//3" has an empty middle part that fails as an index. Parts beyond three are ignored.
  std::expected<Vertex, std::string> face_vertex(std::string_view token) const {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
      const std::size_t slash = token.find('/', start);
      parts.push_back(token.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    if (parts.size() < 3) return std::unexpected(std::string("missing value"));
    std::size_t indices[3];
    for (int k = 0; k < 3; ++k) {
      auto index = parse_index(parts[k]);
      if (!index) return std::unexpected(index.error());
      indices[k] = *index;
    }
    auto v = lookup(positions, indices[0], "position");
    if (!v) return std::unexpected(v.error());
    auto vt = lookup(texture_coordinates, indices[1], "texture coordinate");
    if (!vt) return std::unexpected(vt.error());
    auto vn = lookup(normals, indices[2], "normal");
    if (!vn) return std::unexpected(vn.error());
    return Vertex{*v, *vt, *vn};
  }

  std::expected<void, std::string> line(std::string_view text) {
    if (text.starts_with("v ")) {
      auto n = numbers(text, 3);
      if (!n) return std::unexpected(n.error());
      positions.push_back({(*n)[0], (*n)[1], (*n)[2]});
    } else if (text.starts_with("vn ")) {
      auto n = numbers(text, 3);
      if (!n) return std::unexpected(n.error());
      normals.push_back({(*n)[0], (*n)[1], (*n)[2]});
    } else if (text.starts_with("vt ")) {
      auto n = numbers(text, 2);
      if (!n) return std::unexpected(n.error());
      texture_coordinates.push_back({(*n)[0], (*n)[1]});
    } else if (text.starts_with("f ")) {
      const auto tokens = utf8::split_white_space(text);
      std::vector<Vertex> face;
      for (std::size_t i = 1; i < tokens.size(); ++i) {
        auto v = face_vertex(tokens[i]);
        if (!v) return std::unexpected(v.error());
        face.push_back(*v);
      }
      // Fan triangulation: face a b c d gives (a, b, c) and (a, c, d). A face with fewer than
      // three vertices adds nothing.
      for (std::size_t i = 2; i < face.size(); ++i) {
        triangles.push_back(face[0]);
        triangles.push_back(face[i - 1]);
        triangles.push_back(face[i]);
      }
    } else if (text.starts_with("o ") || text.starts_with("g ")) {
      // insert_or_assign makes a repeated name replace its earlier triangles. An object with no
      // triangles is not stored, and its name is simply replaced.
      if (!triangles.empty()) {
        model.insert_or_assign(name, std::move(triangles));
        triangles.clear();
      }
      // Everything after the keyword and its space, including any further spaces.
      name = std::string(text.substr(2));
    }
    return {};
  }
};

}  // namespace

std::expected<Model, Error> try_parse(std::string_view text) {
  Parser parser;
  std::size_t number = 0;
  std::size_t start = 0;
  // A final newline adds no empty line, because the loop stops at the end of the text. A trailing
  // '\r' is trimmed, so CRLF files parse the same.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = next;
    ++number;
    if (auto r = parser.line(line); !r) {
      return std::unexpected(Error("Malformed OBJ model", fmt::format("line {}: {}", number, r.error())));
    }
  }
  // Stores the last object.
  (void)parser.line("o _");
  return std::move(parser.model);
}

Model parse(std::string_view text) {
  auto model = try_parse(text);
  if (!model) fatal_error(model.error());
  return std::move(*model);
}

// Requires whole triangles. A length of 7 stops the program, reporting index 7 - 1 + 2 = 8.
void recalculate_normals(std::span<Vertex> vertices) {
  if (vertices.size() % 3 != 0) {
    logging::fatal("Failed to recalculate normals",
                   fmt::format("index out of range: the len is {} but the index is {}", vertices.size(),
                               vertices.size() - vertices.size() % 3 + 2));
  }
  for (std::size_t i = 0; i < vertices.size(); i += 3) {
    const auto p0 = vertices[i].a_v;
    // Every vertex of a triangle gets the same face normal, whose direction follows the vertex
    // order by the right-hand rule.
    const auto n = geom::cross(vertices[i + 1].a_v - p0, vertices[i + 2].a_v - p0).normalize();
    for (std::size_t k = 0; k < 3; ++k) vertices[i + k].a_vn = n;
  }
}

// Positions only; normals and texture coordinates are unchanged.
void scale(std::span<Vertex> vertices, float factor) {
  for (auto& v : vertices) v.a_v = v.a_v * factor;
}

// Concatenates every object's triangles in the model's iteration order, losing the names.
std::vector<Vertex> united(Model model) {
  std::vector<Vertex> out;
  for (auto& [name, triangles] : model) out.insert(out.end(), triangles.begin(), triangles.end());
  return out;
}

std::expected<void, Error> unitize(std::span<const std::span<Vertex>> objects) {
  float min_x = 1e9f, min_y = 1e9f, max_x = -1e9f, max_y = -1e9f;
  std::size_t count = 0;
  // Comparisons with NaN are false, so NaN coordinates leave the bounds alone.
  for (const auto& object : objects) {
    for (const auto& v : object) {
      ++count;
      if (v.a_v.x < min_x) min_x = v.a_v.x;
      if (v.a_v.x > max_x) max_x = v.a_v.x;
      if (v.a_v.y < min_y) min_y = v.a_v.y;
      if (v.a_v.y > max_y) max_y = v.a_v.y;
    }
  }
  // With no vertices, nothing changes and the result is success.
  if (count == 0) return {};
  const float extent_x = max_x - min_x;
  const float extent_y = max_y - min_y;
  // fmax returns the other argument when one is NaN.
  const float half = (std::isnan(extent_y) ? extent_x : std::fmax(extent_y, extent_x)) / 2.0f;
  // A point, or only NaN coordinates, would divide by zero.
  if (!(half > 0.0f) || !std::isfinite(half)) {
    return std::unexpected(Error("Cannot unitize model", fmt::format("it has no extent in x and y ({} vertices)", count)));
  }
  const float centre_x = (max_x + min_x) / 2.0f;
  const float centre_y = (max_y + min_y) / 2.0f;
  for (const auto& object : objects) {
    for (auto& v : object) {
      v.a_v = {(v.a_v.x - centre_x) / half, (v.a_v.y - centre_y) / half, v.a_v.z / half};
    }
  }
  return {};
}

// Applies the same normalisation to a single list.
std::expected<void, Error> unitize(std::span<Vertex> vertices) {
  const std::span<Vertex> one[] = {vertices};
  return unitize(std::span<const std::span<Vertex>>(one));
}

}  // namespace vistrel::obj
