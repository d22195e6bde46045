/*
 * Three records for the tests. Point holds two doubles. Hit mixes an unsigned id, a bool, an
 * optional int32 and a list of Points. Node contains itself through an optional list. Each
 * json_record overload names the record and lists its fields; that order is the written order and
 * the element order of the array form.
 */
#pragma once
// Small records that exercise every codec the record description drives.
#include "json/json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sample {

struct Point {
  double x = 0;
  double y = 0;
};
constexpr auto json_record(json::Tag<Point>) {
  return json::record<Point>("Point", json::field("x", &Point::x), json::field("y", &Point::y));
}

struct Hit {
  std::uint64_t robot_id = 0;
  bool ball = false;
  std::optional<std::int32_t> tick;
  std::vector<Point> path;
};
constexpr auto json_record(json::Tag<Hit>) {
  return json::record<Hit>("Hit", json::field("robot_id", &Hit::robot_id), json::field("ball", &Hit::ball),
                           json::field("tick", &Hit::tick), json::field("path", &Hit::path));
}

struct Node {
  std::optional<std::vector<Node>> children;
};
constexpr auto json_record(json::Tag<Node>) { return json::record<Node>("Node", json::field("children", &Node::children)); }

}  // namespace sample
