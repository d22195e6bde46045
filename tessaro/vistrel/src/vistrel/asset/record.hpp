#pragma once
// Asset records: a record lists its assets (textures, texts, nested records)
// once, next to its type, and loads itself through any asset manager:
//   struct UiAssets {
//     rastel::Texture2d play_button;
//     IconAssets icons;
//   };
//   inline auto asset_record(vistrel::asset::Tag<UiAssets>) {
//     using namespace vistrel::asset;
//     return record<UiAssets>(file("/play_button.png", &UiAssets::play_button),
//                             folder("icons", &UiAssets::icons));
//   }
// Fields may be listed in any order: each loaded asset lands in the member its
// field points at. The description names every member of the record once.
// A record can instead load itself with a static `load_from` (manager, base).
// A file's path is the base followed by its literal; a nested record's base is
// the base, a slash and its folder name.
#include "vistrel/asset/future.hpp"

#include "fields/fields.hpp"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace vistrel::asset {

template <typename T>
struct Tag {};

// An asset set is a field description: a file field's name is its path literal
// (it begins with a slash), a folder field's name is the folder of a nested set.
struct File {};
struct Folder {};

template <typename R, typename M>
using FileField = fields::Field<R, M, File>;
template <typename R, typename M>
using FolderField = fields::Field<R, M, Folder>;

template <typename R, typename M>
constexpr FileField<R, M> file(std::string_view path, M R::*member) {
  return fields::field<File>(path, member);
}
template <typename R, typename M>
constexpr FolderField<R, M> folder(std::string_view name, M R::*member) {
  return fields::field<Folder>(name, member);
}

template <typename R, typename... Fields>
using RecordDescription = fields::Description<R, Fields...>;

template <typename R, typename... Fields>
constexpr RecordDescription<R, Fields...> record(Fields... described) {
  return fields::describe<R>("", described...);
}

// Where a field's asset is loaded from, below `base`.
template <typename R, typename M>
std::string full_path(const FileField<R, M>& field, std::string_view base) {
  return std::string(base) + std::string(field.name);
}
template <typename R, typename M>
std::string full_path(const FolderField<R, M>& field, std::string_view base) {
  return std::string(base) + "/" + std::string(field.name);
}

template <typename R>
concept AssetRecord = requires { asset_record(Tag<R>{}); };

// A record whose loading is written by hand: `load_from` starts its loads
// through the manager and returns its pending form at once.
template <typename T, typename M>
concept LoadAsset = requires(const M& manager, std::string_view path) {
  { T::load_from(manager, path) } -> std::convertible_to<BoxedFuture<T>>;
};

// A manager that loads the leaf assets it knows: textures, texts, ...
template <typename M, typename T>
concept LeafLoader = requires(const M& manager, std::string_view path) {
  { manager.load_asset(Tag<T>{}, path) } -> std::same_as<BoxedFuture<T>>;
};

template <typename T, typename M>
BoxedFuture<T> load(const M& manager, std::string_view path);

// One future per field; the record's future follows them in field order.
template <typename R, typename... Fields>
class RecordFuture final : public AssetFuture<R> {
 public:
  template <typename M>
  RecordFuture(const M& manager, std::string_view base, const RecordDescription<R, Fields...>& description)
      : description_(description),
        futures_(std::apply(
            [&](const auto&... field) {
              // Braces: the loads start in field order.
              return Futures{load<typename std::remove_cvref_t<decltype(field)>::Type>(
                  manager, full_path(field, base))...};
            },
            description.fields)) {}

  // The mean of the fields' progress; the first error is returned.
  std::expected<double, Error> progress() const override {
    if constexpr (sizeof...(Fields) == 0) {
      return 1.0;  // nothing to wait for (and no division by zero)
    } else {
      double sum = 0.0;
      std::optional<Error> error;
      std::apply(
          [&](const auto&... future) {
            ((error ? void() : [&] {
              auto p = future->progress();
              if (p) {
                sum += *p;
              } else {
                error = std::move(p.error());
              }
            }()),
             ...);
          },
          futures_);
      if (error) return std::unexpected(std::move(*error));
      return sum / static_cast<double>(sizeof...(Fields));
    }
  }

  // Asks the fields in order and stops at the first that is not loaded or fails.
  std::expected<bool, Error> is_loaded() const override {
    std::expected<bool, Error> result = true;
    std::apply(
        [&](const auto&... future) {
          ((result.has_value() && *result ? void(result = future->is_loaded()) : void()), ...);
        },
        futures_);
    return result;
  }

  // Each value goes to the member its field points at, whatever the order of
  // the description.
  std::expected<R, Error> unwrap() override {
    std::tuple<std::optional<typename Fields::Type>...> values;
    std::optional<Error> error;
    unwrap_fields(values, error, std::index_sequence_for<Fields...>{});
    if (error) return std::unexpected(std::move(*error));
    return fields::assemble(description_, [&](const auto&, auto index) { return std::move(*std::get<index>(values)); });
  }

 private:
  template <typename Values, std::size_t... I>
  void unwrap_fields(Values& values, std::optional<Error>& error, std::index_sequence<I...>) {
    ((error ? void() : [&] {
      auto value = std::get<I>(futures_)->unwrap();
      if (value) {
        std::get<I>(values).emplace(std::move(*value));
      } else {
        error = std::move(value.error());
      }
    }()),
     ...);
  }

  using Futures = std::tuple<BoxedFuture<typename Fields::Type>...>;
  RecordDescription<R, Fields...> description_;
  Futures futures_;
};

template <typename R, typename M, typename... Fields>
BoxedFuture<R> load_record(const M& manager, std::string_view base, const RecordDescription<R, Fields...>& description) {
  return std::make_unique<RecordFuture<R, Fields...>>(manager, base, description);
}

// Starts loading a T from the path: a record through its fields or its own
// `load_from`, a leaf through the manager.
template <typename T, typename M>
BoxedFuture<T> load(const M& manager, std::string_view path) {
  if constexpr (AssetRecord<T>) {
    return load_record<T>(manager, path, asset_record(Tag<T>{}));
  } else if constexpr (LoadAsset<T, M>) {
    return T::load_from(manager, path);
  } else {
    static_assert(LeafLoader<M, T>, "this asset manager cannot load this asset type");
    return manager.load_asset(Tag<T>{}, path);
  }
}

// A record with no assets: always loaded (what a screen that needs nothing loads).
struct Nothing {};
inline auto asset_record(Tag<Nothing>) { return record<Nothing>(); }

}  // namespace vistrel::asset
