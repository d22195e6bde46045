#pragma once
// One description of a record's fields: a name and a member pointer per field,
// in the order the description lists them. JSON records, uniform sets, vertex
// records and asset sets are all written as such a description; each of them
// only adds what its fields mean (a JSON key, a GLSL name, a file path).
//
//   constexpr auto description = fields::describe<Point>(
//       "Point", fields::field("x", &Point::x), fields::field("y", &Point::y));
//   fields::for_each_field(description, [&](const auto& f) { use(f.name, point.*f.member); });
//
// A field may carry a kind (a tag type) when one use knows several sorts of
// field: an asset set tells a file from a folder this way.
#include "logging/fatal.hpp"

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace fields {

// The kind of a field that means nothing beyond its name.
struct Plain {};

template <typename T, typename M, typename Kind = Plain>
struct Field {
  using Record = T;
  using Type = M;
  using FieldKind = Kind;

  std::string_view name;
  M T::*member;
};

template <typename T, typename... Fields>
struct Description {
  using Record = T;
  static constexpr std::size_t size = sizeof...(Fields);

  std::string_view name;  // the record's own name; empty where no use needs one
  std::tuple<Fields...> fields;
};

template <typename Kind = Plain, typename T, typename M>
constexpr Field<T, M, Kind> field(std::string_view name, M T::*member) {
  return {name, member};
}

template <typename T, typename... Fields>
constexpr Description<T, Fields...> describe(std::string_view name, Fields... fields) {
  static_assert((std::is_base_of_v<typename Fields::Record, T> && ...),
                "every field of a description points into the described record");
  return {name, std::tuple<Fields...>(fields...)};
}

// fn(field) for every field, in description order.
template <typename D, typename Fn>
constexpr void for_each_field(const D& description, Fn&& fn) {
  std::apply([&](const auto&... f) { (fn(f), ...); }, description.fields);
}

// fn(field, index) for every field, in description order; the index is a
// std::integral_constant, usable where a constant is needed (std::get).
template <typename D, typename Fn>
constexpr void for_each_field_indexed(const D& description, Fn&& fn) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (fn(std::get<I>(description.fields), std::integral_constant<std::size_t, I>{}), ...);
  }(std::make_index_sequence<std::tuple_size_v<decltype(description.fields)>>{});
}

// The byte offset of a member within its record. No record is constructed:
// only the member's address within storage of the record's size is taken.
template <typename T, typename M>
std::size_t member_offset(M T::*member) {
  union Storage {
    char none;
    T record;
    Storage() : none() {}
    ~Storage() {}
  };
  static const Storage storage;
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&(storage.record.*member)) -
                                  reinterpret_cast<const char*>(&storage.record));
}

namespace detail {

// Each field's member position in declaration order: members of a record lie at
// increasing addresses in the order they are declared.
template <typename D>
std::array<std::size_t, D::size> member_positions(const D& description) {
  std::array<std::size_t, D::size> offsets{};
  for_each_field_indexed(description, [&](const auto& f, auto i) { offsets[i] = member_offset(f.member); });
  std::array<std::size_t, D::size> positions{};
  for (std::size_t i = 0; i < D::size; ++i) {
    for (std::size_t j = 0; j < D::size; ++j) {
      if (j != i && offsets[j] == offsets[i]) logging::fatal("A record description names one member twice");
      if (offsets[j] < offsets[i]) ++positions[i];
    }
  }
  return positions;
}

// Stands for the member at `Position` in an aggregate initialisation, and
// becomes the value of the field that points at that member.
template <typename D, typename ValueFor, std::size_t Position>
struct MemberSlot {
  const D& description;
  const std::array<std::size_t, D::size>& positions;
  ValueFor& value_for;

  template <typename M>
  operator M() const {
    return pick<M, 0>();
  }

  template <typename M, std::size_t J>
  M pick() const {
    if constexpr (J == D::size) {
      logging::fatal("A record description does not name every member");
    } else {
      using F = std::tuple_element_t<J, decltype(description.fields)>;
      if constexpr (std::is_same_v<typename F::Type, M>) {
        if (positions[J] == Position) {
          return value_for(std::get<J>(description.fields), std::integral_constant<std::size_t, J>{});
        }
      }
      return pick<M, J + 1>();
    }
  }
};

template <typename T, typename... Slots>
concept AggregateOf = requires(Slots... slots) { T{slots...}; };

}  // namespace detail

// Builds the record member by member: each member is initialised with
// value_for(field, index) of the field that points at it, whatever the order of
// the description. The description must name every member once; a record with
// more members than the description names does not compile, and a member
// named twice stops the program.
template <typename D, typename ValueFor>
typename D::Record assemble(const D& description, ValueFor&& value_for) {
  using T = typename D::Record;
  static_assert(std::is_aggregate_v<T>, "only an aggregate record can be assembled from its fields");
  const auto positions = detail::member_positions(description);
  using V = std::remove_reference_t<ValueFor>;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    static_assert(!detail::AggregateOf<T, detail::MemberSlot<D, V, I>..., detail::MemberSlot<D, V, D::size>>,
                  "the description does not name every member of the record");
    return T{detail::MemberSlot<D, V, I>{description, positions, value_for}...};
  }(std::make_index_sequence<D::size>{});
}

}  // namespace fields
