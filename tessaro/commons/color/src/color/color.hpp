#pragma once
// RGBA colour passed to clears, shader uniforms and text drawing. Components are
// f32 in [0, 1] by default; f64 and u8 (value / 255) convert through f32.
#include <array>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace color {

// How one component type maps to a float intensity where 1.0 is full.
template <typename T>
struct Component;

template <>
struct Component<float> {
  static constexpr float as_f32(float v) { return v; }
  static constexpr float from_f32(float x) { return x; }
};

template <>
struct Component<double> {
  static constexpr float as_f32(double v) { return static_cast<float>(v); }
  static constexpr double from_f32(float x) { return x; }
};

template <>
struct Component<std::uint8_t> {
  static constexpr float as_f32(std::uint8_t v) { return static_cast<float>(v) / 255.0f; }
  // x * 255 in f32, truncated toward zero (0.5 gives 127). Out-of-range
  // intensities saturate and NaN gives 0, so a stray value can never reach an
  // undefined float-to-integer conversion.
  static constexpr std::uint8_t from_f32(float x) {
    const float v = x * 255.0f;
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v);
  }
};

template <typename T>
concept ColorComponent = requires(T v, float x) {
  { Component<T>::as_f32(v) } -> std::same_as<float>;
  { Component<T>::from_f32(x) } -> std::same_as<T>;
};

// U::from_f32(v.as_f32())
template <ColorComponent U, ColorComponent T>
constexpr U convert(T v) {
  return Component<U>::from_f32(Component<T>::as_f32(v));
}

template <ColorComponent T = float>
struct Color {
  T r;
  T g;
  T b;
  T a;

  constexpr bool operator==(const Color&) const = default;

  // Fully opaque: a = 1.0 for floats, 255 for u8.
  static constexpr Color rgb(T r, T g, T b) { return {r, g, b, Component<T>::from_f32(1.0f)}; }
  static constexpr Color rgba(T r, T g, T b, T a) { return {r, g, b, a}; }

  template <ColorComponent U>
  constexpr Color<U> convert() const {
    return {color::convert<U>(r), color::convert<U>(g), color::convert<U>(b), color::convert<U>(a)};
  }

  // The components in the order r, g, b, a, as a uniform upload reads them.
  constexpr std::array<T, 4> to_array() const { return {r, g, b, a}; }
  const T* data() const { return &r; }
};

static_assert(sizeof(Color<float>) == 4 * sizeof(float) && std::is_standard_layout_v<Color<float>>,
              "stored as four consecutive components");

template <ColorComponent T>
constexpr Color<T> rgb(T r, T g, T b) {
  return Color<T>::rgb(r, g, b);
}

template <ColorComponent T>
constexpr Color<T> rgba(T r, T g, T b, T a) {
  return Color<T>::rgba(r, g, b, a);
}

}  // namespace color
