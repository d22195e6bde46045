/*
 * Checks member_offset against offsetof, checks that assemble routes each value to its own member
 * when the description is out of order and members share a type, and checks the fatal stop when a
 * member is named twice.
 */
#include "fields/fields.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mixed sizes leave padding between members, so offsets computed from sizes alone would not
// match offsetof.
struct Padded {
  char tag;
  double value;
  std::uint16_t small;
  float last;
};

// Members of one type, so only the member pointer can tell them apart; one
// member can only be moved.
struct Buttons {
  std::string play;
  std::unique_ptr<int> counter;
  std::string pause;
  std::string stop;
};

// The description's order differs from declaration order: play is field 2 but the first member,
// and counter is field 3 but the second.
auto buttons_out_of_order() {
  return fields::describe<Buttons>("Buttons", fields::field("stop", &Buttons::stop),
                                   fields::field("pause", &Buttons::pause), fields::field("play", &Buttons::play),
                                   fields::field("counter", &Buttons::counter));
}

TEST(Fields, MemberOffsetsAreTheRecordsOwn) {
  EXPECT_EQ(fields::member_offset(&Padded::tag), offsetof(Padded, tag));
  EXPECT_EQ(fields::member_offset(&Padded::value), offsetof(Padded, value));
  EXPECT_EQ(fields::member_offset(&Padded::small), offsetof(Padded, small));
  EXPECT_EQ(fields::member_offset(&Padded::last), offsetof(Padded, last));
  // A record that cannot be default-constructed has offsets too.
  EXPECT_EQ(fields::member_offset(&Buttons::pause), offsetof(Buttons, pause));
}

TEST(Fields, AssembledRecordGetsEachValueThroughItsOwnMember) {
  const auto description = buttons_out_of_order();
  std::vector<std::string> asked;
  // The lambda returns a different type for each field, and the index arrives as an integral
  // constant that converts to the field's place in the description.
  const Buttons buttons = fields::assemble(description, [&](const auto& f, auto index) {
    asked.emplace_back(f.name);
    using M = typename std::decay_t<decltype(f)>::Type;
    if constexpr (std::is_same_v<M, std::string>) {
      return std::string(f.name) + " from field " + std::to_string(index);
    } else {
      return std::make_unique<int>(int(index));
    }
  });
  EXPECT_EQ(buttons.play, "play from field 2");
  EXPECT_EQ(buttons.pause, "pause from field 1");
  EXPECT_EQ(buttons.stop, "stop from field 0");
  ASSERT_NE(buttons.counter, nullptr);
  EXPECT_EQ(*buttons.counter, 3);
  EXPECT_EQ(asked.size(), 4u);  // each value made once

  std::vector<std::string> order;
  fields::for_each_field(description, [&](const auto& f) { order.emplace_back(f.name); });
  EXPECT_EQ(order, (std::vector<std::string>{"stop", "pause", "play", "counter"}));
}

TEST(FieldsDeathTest, AMemberNamedTwiceStopsTheAssembly) {
  const auto twice = fields::describe<Buttons>("Buttons", fields::field("play", &Buttons::play),
                                               fields::field("counter", &Buttons::counter),
                                               fields::field("pause", &Buttons::play),
                                               fields::field("stop", &Buttons::stop));
  // Both fields point at play and so have equal offsets, and member_positions calls logging::fatal
  // before any member is built; the test expects exit code 101 and that message.
  EXPECT_EXIT(
      {
        const Buttons b = fields::assemble(twice, [](const auto& f, auto) {
          using M = typename std::decay_t<decltype(f)>::Type;
          return M{};
        });
        (void)b;
      },
      testing::ExitedWithCode(101), "names one member twice");
}

}  // namespace
