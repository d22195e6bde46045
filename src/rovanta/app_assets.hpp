#pragma once
// The application's asset set: the viewer's own assets, then the 3D view's,
// both loaded from the base path followed by "/.". The progress screen shows
// the mean progress of the two; the set is loaded when both are.
#include "rovanta/renderer_factory.hpp"

#include "vistrel/asset/future.hpp"
#include "vistrel/asset/record.hpp"

#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace rovanta::startup {

template <typename Ui, typename Fancy>
class AssetSetFuture;

template <typename Ui, typename Fancy>
struct AssetSet {
  Ui ui;
  Fancy fancy;

  // Starts loading part 1, then part 2, and returns at once.
  template <typename Manager>
  static vistrel::asset::BoxedFuture<AssetSet> load_from(const Manager& manager, std::string_view base) {
    const std::string path = std::string(base) + "/.";
    auto ui = vistrel::asset::load<Ui>(manager, path);
    auto fancy = vistrel::asset::load<Fancy>(manager, path);
    return std::make_unique<AssetSetFuture<Ui, Fancy>>(std::move(ui), std::move(fancy));
  }
};

template <typename Ui, typename Fancy>
class AssetSetFuture final : public vistrel::asset::AssetFuture<AssetSet<Ui, Fancy>> {
 public:
  AssetSetFuture(vistrel::asset::BoxedFuture<Ui> ui, vistrel::asset::BoxedFuture<Fancy> fancy)
      : ui_(std::move(ui)), fancy_(std::move(fancy)) {}

  // The mean of the two; an error of part 1 is returned without asking part 2.
  std::expected<double, vistrel::Error> progress() const override {
    auto ui = ui_->progress();
    if (!ui) return std::unexpected(std::move(ui.error()));
    auto fancy = fancy_->progress();
    if (!fancy) return std::unexpected(std::move(fancy.error()));
    return (0.0 + *ui + *fancy) * 0.5;
  }

  // Part 2 is asked only once part 1 is loaded.
  std::expected<bool, vistrel::Error> is_loaded() const override {
    auto ui = ui_->is_loaded();
    if (!ui || !*ui) return ui;
    return fancy_->is_loaded();
  }

  // Part 1, then part 2; the first error is returned.
  std::expected<AssetSet<Ui, Fancy>, vistrel::Error> unwrap() override {
    auto ui = ui_->unwrap();
    if (!ui) return std::unexpected(std::move(ui.error()));
    auto fancy = fancy_->unwrap();
    if (!fancy) return std::unexpected(std::move(fancy.error()));
    return AssetSet<Ui, Fancy>{std::move(*ui), std::move(*fancy)};
  }

 private:
  vistrel::asset::BoxedFuture<Ui> ui_;
  vistrel::asset::BoxedFuture<Fancy> fancy_;
};

using Assets = AssetSet<UiAssets, FancyAssets>;
using Future = AssetSetFuture<UiAssets, FancyAssets>;

}  // namespace rovanta::startup
