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
// Fields are listed in declared order: the loaded record is built from them.
// A record can instead load itself with a static `load_from` (manager, base).
// A file's path is the base followed by its literal; a nested record's base is
// the base, a slash and its folder name.
#include "vistrel/asset/future.hpp"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace vistrel::asset {

template <typename T>
struct Tag {};

template <typename R, typename M>
struct FileField {
  std::string_view path;  // begins with a slash
  M R::*member;
  std::string full_path(std::string_view base) const { return std::string(base) + std::string(path); }
};

template <typename R, typename M>
struct FolderField {
  std::string_view folder;
  M R::*member;
  std::string full_path(std::string_view base) const { return std::string(base) + "/" + std::string(folder); }
};

template <typename R, typename M>
constexpr FileField<R, M> file(std::string_view path, M R::*member) {
  return {path, member};
}
template <typename R, typename M>
constexpr FolderField<R, M> folder(std::string_view name, M R::*member) {
  return {name, member};
}

template <typename R, typename... Fields>
struct RecordDescription {
  std::tuple<Fields...> fields;
};

template <typename R, typename... Fields>
constexpr RecordDescription<R, Fields...> record(Fields... fields) {
  return {std::tuple<Fields...>(fields...)};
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

namespace detail {

template <typename R, typename Field>
struct FieldValue;
template <typename R, typename M>
struct FieldValue<R, FileField<R, M>> {
  using type = M;
};
template <typename R, typename M>
struct FieldValue<R, FolderField<R, M>> {
  using type = M;
};

}  // namespace detail

// One future per field; the record's future follows them in field order.
template <typename R, typename... Fields>
class RecordFuture final : public AssetFuture<R> {
 public:
  template <typename M>
  RecordFuture(const M& manager, std::string_view base, const RecordDescription<R, Fields...>& description)
      : futures_(std::apply(
            [&](const auto&... field) {
              // Braces: the loads start in field order.
              return Futures{load<typename detail::FieldValue<R, std::remove_cvref_t<decltype(field)>>::type>(
                  manager, field.full_path(base))...};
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

  std::expected<R, Error> unwrap() override {
    std::tuple<std::optional<typename detail::FieldValue<R, Fields>::type>...> values;
    std::optional<Error> error;
    unwrap_fields(values, error, std::index_sequence_for<Fields...>{});
    if (error) return std::unexpected(std::move(*error));
    return std::apply([](auto&... value) { return R{std::move(*value)...}; }, values);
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

  using Futures = std::tuple<BoxedFuture<typename detail::FieldValue<R, Fields>::type>...>;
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
