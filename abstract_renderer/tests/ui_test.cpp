// Widget layout and hit tests at 1280 x 720, without GL: what would be drawn
// is recorded by a painter.
#include "abstract_renderer/ui/label.hpp"
#include "abstract_renderer/ui/scrollbar.hpp"
#include "abstract_renderer/ui/setting.hpp"
#include "abstract_renderer/ui/text_button.hpp"
#include "abstract_renderer/ui/ui.hpp"
#include "support/fake_host.hpp"
#include "support/recording_painter.hpp"

#include <gtest/gtest.h>

namespace rovanta_abstract_renderer::ui {
namespace {

namespace ev = vistrel::window::events;
using testing_support::FakeHost;
using testing_support::RecordingPainter;

ev::Event press(double x, double y) { return ev::MouseDown{{x, y}, ev::MouseButton::Left}; }
ev::Event release(double x, double y) { return ev::MouseUp{{x, y}, ev::MouseButton::Right}; }
ev::Event move(double x, double y) { return ev::MouseMove{{x, y}}; }

Rect rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

TEST(Widgets, ContainerStacksRowsUpwardsFromItsBottomEdge) {
  std::vector<std::unique_ptr<Widget>> rows;
  std::vector<Label*> labels;
  for (int i = 0; i < 5; ++i) {
    auto label = std::make_unique<Label>("row", 0.0f);
    labels.push_back(label.get());
    rows.push_back(std::move(label));
  }
  Container container(std::move(rows));
  container.update_position(rect(980, 64, 1280, 65));
  EXPECT_EQ(container.position(), rect(980, 64, 1280, 144));
  EXPECT_EQ(labels.front()->position(), rect(996, 128, 1280, 144));  // label moves 16 in
  EXPECT_EQ(labels.back()->position(), rect(996, 64, 1280, 80));

  Container empty({});
  empty.update_position(rect(10, 64, 310, 100));
  EXPECT_EQ(empty.position(), rect(10, 64, 310, 64));
  RecordingPainter painter;
  empty.draw(painter);
  ASSERT_EQ(painter.shapes.size(), 1u);
  const auto& bg = painter.shapes[0];
  EXPECT_EQ(bg.vertices.size(), 21u);
  EXPECT_EQ(bg.color, (Color{0, 0, 0, 0.8f}));
  EXPECT_EQ(bg.vertices[0].a_pos, (geom::Vec2<float>{10, 48}));   // body from 16 below
  EXPECT_EQ(bg.vertices[7].a_pos, (geom::Vec2<float>{-6, 64}));   // fading corner
  EXPECT_EQ(bg.vertices[7].a_color.a, 0.0f);
}

TEST(Widgets, LabelAndSettingPlaceTheirText) {
  Label label("speed", 0.5f);
  label.update_position(rect(100, 64, 400, 80));
  RecordingPainter painter;
  label.draw(painter);
  ASSERT_EQ(painter.texts.size(), 1u);
  EXPECT_EQ(painter.texts[0].position, (geom::Vec2<float>{258, 64}));
  EXPECT_EQ(painter.texts[0].size, 16.0f);
  EXPECT_EQ(painter.texts[0].color, label_grey);

  auto child = std::make_unique<Label>("", 0.0f);
  Label* inner = child.get();
  Setting setting("speed", std::move(child));
  setting.update_position(rect(700, 100, 1000, 116));
  EXPECT_EQ(setting.label().text(), "speed:");
  EXPECT_EQ(setting.label().position().top_right.x, 804.0f);
  EXPECT_EQ(inner->position(), rect(852, 100, 984, 116));  // the child's rectangle (836..984) plus the label shift
}

TEST(Widgets, ScrollbarValueFromThePointerSnapsUnlessLeftAltIsHeld) {
  auto host = std::make_shared<FakeHost>();
  struct Case {
    double x;
    bool alt;
    std::optional<double> value;  // none: not taken
  };
  const Case cases[] = {
      {910, false, 0.5}, {900, false, 0.375}, {900, true, 59.0 / 138}, {830, false, std::nullopt},
      {984, false, std::nullopt},  // the right edge is outside
      {841, false, 0.0},
  };
  for (const Case& c : cases) {
    host->held.clear();
    if (c.alt) host->held.insert(ev::Key::LAlt);
    std::optional<double> changed;
    Scrollbar bar(host, 0.25, [&](double v) { changed = v; }, 0.125);
    bar.update_position(rect(836, 100, 984, 116));
    EXPECT_EQ(bar.handle_event(press(c.x, 108)), c.value.has_value()) << c.x;
    if (c.value) {
      ASSERT_TRUE(changed);
      EXPECT_NEAR(*changed, *c.value, 1e-6) << c.x;
      EXPECT_NEAR(bar.value(), *c.value, 1e-6);
    } else {
      EXPECT_FALSE(changed);
    }
  }
  // A drag runs beyond both ends and ends with a release anywhere.
  std::optional<double> changed;
  Scrollbar bar(host, 0.25, [&](double v) { changed = v; }, 0.125);
  bar.update_position(rect(836, 100, 984, 116));
  host->held.clear();
  EXPECT_TRUE(bar.handle_event(press(900, 108)));
  EXPECT_TRUE(bar.handle_event(move(10, 500)));
  EXPECT_EQ(*changed, 0.0);
  EXPECT_TRUE(bar.handle_event(move(2000, 500)));
  EXPECT_EQ(*changed, 1.0);
  EXPECT_TRUE(bar.handle_event(release(0, 0)));
  EXPECT_FALSE(bar.handle_event(release(0, 0)));
  EXPECT_FALSE(bar.handle_event(move(900, 108)));
  // A bar narrower than its handle never hands out NaN.
  bar.update_position(rect(836, 100, 846, 116));
  bar.handle_event(press(840, 108));
  EXPECT_EQ(*changed, 0.0);
}

TEST(Widgets, TextButtonClicksWhereThePressIs) {
  int clicks = 0;
  TextButton button(std::make_shared<std::string>("Fancy"), 0.0f, [&] { ++clicks; });
  button.update_position(rect(836, 100, 984, 116));
  // A stale hover from a move made before the layout changed does not click.
  EXPECT_FALSE(button.handle_event(move(900, 108)));
  EXPECT_TRUE(button.hovered());
  button.update_position(rect(0, 0, 10, 10));
  EXPECT_FALSE(button.handle_event(press(900, 108)));
  EXPECT_EQ(clicks, 0);
  // A press inside clicks even without a move before it.
  EXPECT_TRUE(button.handle_event(press(5, 5)));
  EXPECT_EQ(clicks, 1);
}

class Bar : public testing::Test {
 protected:
  void SetUp() override { make("en"); }
  void make(const std::string& locale) {
    ui = std::make_unique<UI>(host, texts::for_locale(locale), std::vector<std::string>{"Fancy", "Schematic"},
                              Settings{}, UiState{false, 1, Panel::None});
    ui->layout({1280, 720});
  }
  // The actions of one event, with whether the UI took it.
  std::vector<Action> actions(const ev::Event& event, bool used = true) {
    EventReply reply = ui->handle_event(event);
    EXPECT_EQ(reply.used, used);
    return reply.actions;
  }
  // The timeline's seek, if any, as the viewer's frame asks for it.
  std::optional<double> seek() {
    for (const Action& a : ui->update(0.0)) {
      if (const auto* s = std::get_if<action::Seek>(&a)) return s->fraction;
    }
    return std::nullopt;
  }
  std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
  std::unique_ptr<UI> ui;
};

using Actions = std::vector<Action>;

TEST_F(Bar, ControlsSitInTheBottomBarAt1280x720) {
  EXPECT_EQ(ui->play_pause().position(), rect(8, 8, 40, 40));
  EXPECT_EQ(ui->right_button(0).position(), rect(1240, 8, 1272, 40));
  EXPECT_EQ(ui->right_button(1).position(), rect(1192, 8, 1224, 40));
  EXPECT_EQ(ui->right_button(2).position(), rect(1144, 8, 1176, 40));
  EXPECT_EQ(ui->timeline().position(), rect(56, 8, 1128, 40));

  RecordingPainter painter;
  ui->draw(painter, {1280, 720});
  ASSERT_EQ(painter.shapes.size(), 1u);  // the bar only: no panel
  const auto& bar = painter.shapes[0];
  EXPECT_EQ(bar.color, (Color{0, 0, 0, 1}));
  ASSERT_EQ(bar.vertices.size(), 12u);
  EXPECT_EQ(bar.vertices[2].a_pos, (geom::Vec2<float>{1280, 48}));
  EXPECT_EQ(bar.vertices[2].a_color.a, 0.8f);
  EXPECT_EQ(bar.vertices[8].a_pos, (geom::Vec2<float>{1280, 64}));
  EXPECT_EQ(bar.vertices[8].a_color.a, 0.0f);
  ASSERT_EQ(painter.images.size(), 4u);
  EXPECT_EQ(painter.images[0].image, Image::Pause);
  EXPECT_EQ(painter.images[1].image, Image::Fullscreen);
  EXPECT_EQ(painter.images[2].image, Image::Settings);
  EXPECT_EQ(painter.images[3].image, Image::Help);
  ASSERT_EQ(painter.rects.size(), 2u);  // timeline track and handle
}

TEST_F(Bar, ClicksHitTheControlUnderThePress) {
  struct Case {
    double x, y;
    bool used;
    Actions expected;
  };
  const Case cases[] = {
      {20, 20, true, {action::TogglePause{}}},                   // play/pause
      {7, 20, false, {}},                                        // in the bar, outside the 32-pixel image
      {1250, 20, true, {action::ToggleFullscreen{}}},            // fullscreen
      {1200, 20, true, {action::TogglePanel{Panel::Settings}}},  // settings
      {1150, 20, true, {action::TogglePanel{Panel::Help}}},      // help
      {600, 20, true, {}},                                       // timeline: a seek, asked for each frame
      {600, 400, false, {}},                                     // the picture
      {1128, 20, false, {}},                                     // the timeline's right edge is outside
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(actions(press(c.x, c.y), c.used), c.expected) << c.x << "," << c.y;
    // The UI changes nothing itself: the viewer owns what it shows.
    EXPECT_EQ(ui->open_panel(), Panel::None) << c.x;
    EXPECT_EQ(host->fullscreen_toggles, 0) << c.x;
  }
}

TEST_F(Bar, TheOpenPanelIsTheOneTheViewerShows) {
  for (const Panel panel : {Panel::None, Panel::Settings, Panel::Help}) {
    ui->show({false, 1, panel});
    ui->layout({1280, 720});
    RecordingPainter painter;
    ui->draw(painter, {1280, 720});
    EXPECT_EQ(ui->open_panel(), panel);
    // Help and settings rows are texts; the bar alone draws none.
    EXPECT_EQ(painter.texts.empty(), panel == Panel::None);
  }
  // Only the open panel's rows take events: the speed row is under (1263, 104).
  ui->show({false, 1, Panel::Help});
  EXPECT_EQ(actions(press(1263, 104), false), Actions{});
}

TEST_F(Bar, TimelineAsksForAFractionOnceUnlessDragging) {
  EXPECT_EQ(actions(press(592, 20)), Actions{});
  EXPECT_EQ(seek(), 0.5);
  EXPECT_EQ(seek(), 0.5);  // still dragging
  EXPECT_EQ(actions(move(56, 300)), Actions{});
  EXPECT_EQ(seek(), 0.0);
  EXPECT_EQ(actions(release(0, 0)), Actions{});
  EXPECT_EQ(seek(), 0.0);
  EXPECT_EQ(seek(), std::nullopt);
  // Moving over the timeline is taken; over a button it is not.
  EXPECT_EQ(actions(move(600, 20)), Actions{});
  EXPECT_TRUE(ui->timeline().hovered());
  EXPECT_EQ(actions(move(20, 20), false), Actions{});
  ui->set_time(0.5);
  EXPECT_EQ(ui->timeline().handle(), rect(587, 8, 597, 40));
  ui->set_time(1.0);
  EXPECT_EQ(ui->timeline().handle(), rect(1118, 8, 1128, 40));
  EXPECT_EQ(ui->timeline().tick_pos(), 1128.0f);
}

TEST_F(Bar, PlayImageShowsExactlyWhilePaused) {
  RecordingPainter painter;
  ui->show({true, 1, Panel::None});  // as after the viewer's P key
  ui->draw(painter, {1280, 720});
  EXPECT_EQ(painter.images[0].image, Image::Play);
  ui->show({false, 1, Panel::None});
  painter.images.clear();
  ui->draw(painter, {1280, 720});
  EXPECT_EQ(painter.images[0].image, Image::Pause);
}

TEST_F(Bar, SettingsPanelRowsAndControls) {
  ui->show({false, 1, Panel::Settings});
  ui->layout({1280, 720});
  EXPECT_EQ(ui->settings_panel().position(), rect(980, 64, 1280, 144));
  RecordingPainter painter;
  ui->draw(painter, {1280, 720});
  ASSERT_GE(painter.shapes.size(), 2u);
  const auto& bar = painter.shapes.back();  // drawn after the panel
  EXPECT_EQ(bar.vertices[7].a_pos, (geom::Vec2<float>{980, 48}));
  EXPECT_EQ(bar.vertices[8].a_pos, (geom::Vec2<float>{964, 64}));
  std::vector<std::string> texts;
  for (const auto& t : painter.texts) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Settings", "", "speed:", "outside opacity:", "rendering:", "Schematic"}));

  // Speed row (y 96..112): the handle starts at 0.25; the right end is position 1 (speed 4).
  EXPECT_EQ(actions(press(1264 - 1, 104)), (Actions{action::SetViewSpeed{1.0}}));
  actions(release(0, 0));
  host->held.insert(ev::Key::LAlt);
  // 0.3 of the way along the 138-pixel travel from x 1121, unsnapped.
  const Actions unsnapped = actions(press(1121 + 0.3 * 138, 104));
  ASSERT_EQ(unsnapped.size(), 1u);
  EXPECT_NEAR(std::get<action::SetViewSpeed>(unsnapped[0]).position * 4, 1.2, 1e-4);
  actions(release(0, 0));
  host->held.clear();
  // Opacity row (y 80..96).
  const Actions opacity = actions(press(1121 + 0.7 * 138, 88));
  ASSERT_EQ(opacity.size(), 1u);
  EXPECT_NEAR(std::get<action::SetOutsideOpacity>(opacity[0]).opacity, 0.7, 1e-9);
  actions(release(0, 0));
  // Rendering row (y 64..80): the next view; the text follows the index the viewer shows.
  EXPECT_EQ(actions(press(1150, 70)), (Actions{action::NextView{}}));
  EXPECT_EQ(ui->rendering_text(), "Schematic");
  ui->show({false, 0, Panel::Settings});
  EXPECT_EQ(ui->rendering_text(), "Fancy");
  // Labels take no events: the panel's background lets them through.
  EXPECT_EQ(actions(press(1000, 140), false), Actions{});
}

TEST_F(Bar, HelpPanelIsRussianOnlyForExactlyRu) {
  struct Case {
    std::string locale;
    std::size_t rows;
    float top;
    std::string title;
  };
  const Case cases[] = {{"ru", 20, 384, "Помощь"}, {"en", 18, 352, "Help"}, {"RU", 18, 352, "Help"},
                        {"rus", 18, 352, "Help"}};
  for (const Case& c : cases) {
    make(c.locale);
    ui->show({false, 1, Panel::Help});
    ui->layout({1280, 720});
    EXPECT_EQ(ui->help_panel().size(), c.rows) << c.locale;
    EXPECT_EQ(ui->help_panel().position().top_right.y, c.top) << c.locale;
    RecordingPainter painter;
    ui->draw(painter, {1280, 720});
    EXPECT_EQ(painter.texts.front().text, c.title);
  }
  // A window shorter than 64 pixels puts the panel's bottom at its top edge.
  ui->layout({1280, 50});
  EXPECT_EQ(ui->help_panel().position().bottom_left.y, 50.0f);
}

}  // namespace
}  // namespace rovanta_abstract_renderer::ui
