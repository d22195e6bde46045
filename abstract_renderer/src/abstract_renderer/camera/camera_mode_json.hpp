/*
 * Lets the json library read and write CameraMode. Writing emits Free and Auto as bare strings and
 * Follow as a one-member object whose body goes through Follow's own codec. Reading branches on
 * the kind of the next token, so both the string and the object forms of the unit modes are
 * accepted. Anything else fails with a message naming the expected variants.
 */
#pragma once
// The file form of a camera mode: "Free", "Auto", or {"Follow": {"robot_id": N}}.
// Also read: {"Free": null}, {"Auto": null} and the robot record as [N].
#include "abstract_renderer/camera/camera_mode.hpp"
#include "json/json.hpp"

#include <string>

namespace rovanta_abstract_renderer::camera_mode {

constexpr auto json_record(json::Tag<Follow>) {
  return json::record<Follow>("Follow", json::field("robot_id", &Follow::robot_id));
}

}  // namespace rovanta_abstract_renderer::camera_mode

template <>
struct json::Codec<rovanta_abstract_renderer::CameraMode> {
  using Mode = rovanta_abstract_renderer::CameraMode;
  static constexpr std::string_view expected = "enum CameraMode";
  static constexpr std::string_view variants = "expected one of `Free`, `Follow`, `Auto`";

  static void write(Writer& w, const Mode& mode) {
    namespace m = rovanta_abstract_renderer::camera_mode;
    if (std::holds_alternative<m::Free>(mode)) {
      w.string("Free");
    } else if (std::holds_alternative<m::Auto>(mode)) {
      w.string("Auto");
    } else {
      w.begin_object();
      w.key("Follow");
      Codec<m::Follow>::write(w, std::get<m::Follow>(mode));
      w.end_object();
    }
  }

  static void read(Reader& r, Mode& mode) {
    namespace m = rovanta_abstract_renderer::camera_mode;
    switch (r.peek()) {
      case Reader::Kind::String: {
        const std::string name = r.read_string();
        if (name == "Free") {
          mode = m::Free{};
        } else if (name == "Auto") {
          mode = m::Auto{};
        } else if (name == "Follow") {
          // A bare "Follow" cannot carry the robot id, so it is refused rather than given a
          // default.
          r.fail("invalid type: unit variant, expected struct variant");
        } else {
          r.fail("unknown variant `" + name + "`, " + std::string(variants));
        }
        return;
      }
      case Reader::Kind::Object: {
        r.begin_object(expected);
        std::string key;
        // An empty object names no mode.
        if (!r.next_member(key)) r.fail("invalid value: empty map, expected " + std::string(expected));
        if (key == "Free" || key == "Auto") {
          r.colon();
          // The unit modes accept only null as their value, as in {"Auto": null}.
          if (!r.read_null()) r.invalid_type("unit variant");
          mode = key == "Free" ? Mode{m::Free{}} : Mode{m::Auto{}};
        } else if (key == "Follow") {
          r.colon();
          m::Follow follow;
          Codec<m::Follow>::read(r, follow);
          mode = follow;
        } else {
          r.fail_at_key("unknown variant `" + key + "`, " + std::string(variants));
        }
        // Example: {"Free": null, "Auto": null} reads Free, then fails at the second key.
        if (r.next_member(key)) r.fail_at_key("invalid length: a mode holds exactly one member");
        return;
      }
      default:
        r.invalid_type(expected);
    }
  }
};
