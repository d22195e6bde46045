/*
 * Tests VertexBuffer against a FakeRastel that records GL calls. The GL storage follows the
 * capacity of the CPU-side vector, and access through data_mut marks the buffer dirty. The next
 * bind then uploads it, with a sub-data write when it fits and a full reallocation when it does
 * not. A clean buffer is only bound. Also tests slices taken over a buffer and the visiting order
 * of an instanced pair.
 */
#include "rastel/vertex/buffer.hpp"

#include "fake_rastel.hpp"
#include "rastel/vertex/source.hpp"

#include <gtest/gtest.h>

namespace {

using rastel::VertexBuffer;
using rastel_test::call;
using rastel_test::FakeRastel;

struct Vertex3 {
  geom::Vec3<float> a_pos;
};
// Describes Vertex3 to the vertex layout code as a single field named "a_pos".
inline auto vertex_record(rastel::vertex::Tag<Vertex3>) {
  return rastel::vertex::record<Vertex3>(rastel::vertex::field("a_pos", &Vertex3::a_pos));
}

// Length and capacity are set apart because the buffer sizes its GL storage by capacity, not
// length.
std::vector<Vertex3> records(std::size_t count, std::size_t capacity) {
  std::vector<Vertex3> v;
  v.reserve(capacity);
  for (std::size_t i = 0; i < count; ++i) v.push_back({{float(i), 0.0f, 0.0f}});
  return v;
}

TEST(VertexBuffer, StorageFollowsTheVectorCapacity) {
  FakeRastel fake;
  auto buffer = VertexBuffer<Vertex3>::new_static(fake.context, records(3, 4));
  const GLuint b = buffer.raw().handle().name;
  // Three records with capacity 4 allocate 48 bytes, so each Vertex3 takes 12 bytes and the spare
  // slot is allocated too.
  EXPECT_EQ(fake.gl.calls_of({"glBufferData", "glBufferSubData"}),
            std::vector<std::string>{call("glBufferData", GL_ARRAY_BUFFER, 48, "&", GL_STATIC_DRAW)});
  EXPECT_EQ(buffer.raw().size(), 48u);
  EXPECT_FALSE(buffer.is_dirty());

  struct Step {
    const char* name;
    std::function<void(std::vector<Vertex3>&)> change;
    std::vector<std::string> expected;
    std::uint64_t size_after;
  };
  const std::vector<Step> steps = {
      {"refill within the capacity",
       [](auto& v) {
         // Three records still fit the capacity of 4, so bind writes 3×12 = 36 bytes at offset 0
         // into the existing storage.
         v.clear();
         for (int i = 0; i < 3; ++i) v.push_back({});
       },
       {call("glBindBuffer", GL_ARRAY_BUFFER, b), call("glBufferSubData", GL_ARRAY_BUFFER, 0, 36, "&"),
        call("glBindBuffer", GL_ARRAY_BUFFER, b)},
       48},
      {"write access alone still uploads once",
       [](auto&) {},
       {call("glBindBuffer", GL_ARRAY_BUFFER, b), call("glBufferSubData", GL_ARRAY_BUFFER, 0, 36, "&"),
        call("glBindBuffer", GL_ARRAY_BUFFER, b)},
       48},
      {"growth past the capacity reallocates the new capacity",
       [](auto& v) {
         // Shrinking to fit sets the capacity to 5, past the old 4, so bind reallocates 5×12 = 60
         // bytes.
         v.resize(5);
         v.shrink_to_fit();
       },
       {call("glBindBuffer", GL_ARRAY_BUFFER, b), call("glBufferData", GL_ARRAY_BUFFER, 60, "&", GL_STATIC_DRAW),
        call("glBindBuffer", GL_ARRAY_BUFFER, b)},
       60},
  };
  for (const Step& s : steps) {
    s.change(buffer.data_mut());
    EXPECT_TRUE(buffer.is_dirty()) << s.name;
    fake.gl.clear_calls();
    buffer.bind();
    EXPECT_EQ(fake.gl.calls, s.expected) << s.name;
    EXPECT_EQ(buffer.raw().size(), s.size_after) << s.name;
    EXPECT_FALSE(buffer.is_dirty()) << s.name;
    // A clean buffer is only bound.
    fake.gl.clear_calls();
    buffer.bind();
    EXPECT_EQ(fake.gl.calls, std::vector<std::string>{call("glBindBuffer", GL_ARRAY_BUFFER, b)}) << s.name;
  }
}

TEST(VertexBuffer, EmptyVectorWithoutCapacityUploadsNothing) {
  FakeRastel fake;
  // With no capacity there is no glBufferData; a zero-byte sub-data write with a null pointer is
  // issued and the size stays 0.
  auto buffer = VertexBuffer<Vertex3>::new_dynamic(fake.context, {});
  EXPECT_EQ(fake.gl.calls_of({"glBufferData", "glBufferSubData"}),
            std::vector<std::string>{call("glBufferSubData", GL_ARRAY_BUFFER, 0, 0, "null")});
  EXPECT_EQ(buffer.raw().size(), 0u);
}

TEST(VertexBuffer, FullSliceFollowsTheLengthWhenMade) {
  FakeRastel fake;
  auto buffer = VertexBuffer<Vertex3>::new_dynamic(fake.context, records(4, 4));
  // A slice keeps the end it had when made, so popping a record later leaves `before` at 0..4.
  const auto before = buffer.slice();
  buffer.data_mut().pop_back();
  const auto after = buffer.slice();
  EXPECT_EQ(before.start(), 0u);
  EXPECT_EQ(before.end(), 4u);
  EXPECT_EQ(after.size(), 3u);
  // An open end runs to the current length of 3, so starting at 1 gives 2 records; record 1 of
  // 0..2 has x = 1.
  EXPECT_EQ(buffer.slice({1, std::nullopt}).size(), 2u);
  EXPECT_EQ(buffer.slice({std::nullopt, 2}).records()[1].a_pos.x, 1.0f);
}

TEST(VertexBufferDeathTest, SliceOutsideTheBufferStops) {
  EXPECT_EXIT(
      {
        FakeRastel fake;
        auto buffer = VertexBuffer<Vertex3>::new_dynamic(fake.context, records(4, 4));
        const auto slice = buffer.slice({2, 6});
        (void)slice.size();
      },
      testing::ExitedWithCode(101), "Internal error: vertex buffer slice is outside its buffer");
}

TEST(VertexDataSource, InstancedPairVisitsVerticesThenInstancesWithDivisorOne) {
  FakeRastel fake;
  auto quad = VertexBuffer<Vertex3>::new_static(fake.context, records(6, 6));
  auto instances = VertexBuffer<Vertex3>::new_dynamic(fake.context, records(10, 10));
  std::vector<std::pair<std::size_t, std::optional<std::size_t>>> visits;
  auto visitor = [&](const auto& slice, std::optional<std::size_t> divisor) { visits.emplace_back(slice.size(), divisor); };
  // The instanced pair visits the per-vertex buffer first with no divisor, then the instance
  // buffer with divisor 1.
  rastel::vertex::walk_data(rastel::vertex::instanced(quad, instances), visitor);
  EXPECT_EQ(visits, (decltype(visits){{6, std::nullopt}, {10, 1}}));
}

}  // namespace
