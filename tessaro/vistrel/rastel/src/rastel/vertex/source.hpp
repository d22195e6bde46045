#pragma once
// What a draw call receives as vertex data: a buffer or slice (one record per
// vertex), or an instanced pair (one buffer per vertex, one per instance).
#include "rastel/vertex/buffer.hpp"

#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>

namespace rastel::vertex {

template <Vertex V, Vertex I>
struct InstancedVertexDataSource {
  buffer::VertexBufferSlice<V> vertices;
  buffer::VertexBufferSlice<I> instances;
};

// Per-vertex records from `vertices`, per-instance records (divisor 1) from
// `instances`; each argument is a buffer or a slice.
template <typename VS, typename IS>
auto instanced(const VS& vertices, const IS& instances) {
  auto v = buffer::into_slice(vertices);
  auto i = buffer::into_slice(instances);
  return InstancedVertexDataSource<typename decltype(v)::Record, typename decltype(i)::Record>{v, i};
}

// A data source hands each of its slices to visitor(slice, divisor): no divisor
// for per-vertex data, divisor d for per-instance data (each record serves d
// consecutive instances).
template <typename S>
struct VertexDataSourceTraits;

template <typename S>
concept VertexDataSource = requires { sizeof(VertexDataSourceTraits<S>); };

template <Vertex T>
struct VertexDataSourceTraits<buffer::VertexBuffer<T>> {
  template <typename Visitor>
  static void walk(const buffer::VertexBuffer<T>& b, Visitor& visitor) {
    visitor(b.slice(), std::optional<std::size_t>{});
  }
};

template <Vertex T>
struct VertexDataSourceTraits<buffer::VertexBufferSlice<T>> {
  template <typename Visitor>
  static void walk(const buffer::VertexBufferSlice<T>& s, Visitor& visitor) {
    visitor(s, std::optional<std::size_t>{});
  }
};

template <Vertex V, Vertex I>
struct VertexDataSourceTraits<InstancedVertexDataSource<V, I>> {
  template <typename Visitor>
  static void walk(const InstancedVertexDataSource<V, I>& s, Visitor& visitor) {
    visitor(s.vertices, std::optional<std::size_t>{});
    visitor(s.instances, std::optional<std::size_t>{1});
  }
};

// Several sources in one call, walked in order: attributes spread over
// several buffers. Per-vertex (and per-instance) lengths must agree.
template <typename... S>
struct VertexDataSourceTraits<std::tuple<S...>> {
  template <typename Visitor>
  static void walk(const std::tuple<S...>& sources, Visitor& visitor) {
    std::apply([&](const auto&... s) { (VertexDataSourceTraits<std::decay_t<decltype(s)>>::walk(s, visitor), ...); },
               sources);
  }
};

template <typename S, typename Visitor>
void walk_data(const S& source, Visitor& visitor) {
  VertexDataSourceTraits<S>::walk(source, visitor);
}

}  // namespace rastel::vertex
