/*
 * Exercises the channel through its two ends: `send` reports whether the value was taken, and
 * `try_receive` gives either a value or an error that tells an empty queue from a gone sender.
 * Values queued before the sender goes are still delivered in order, and only then does
 * `disconnected` appear. The last test sends from another thread while the main thread polls.
 */
#include "tessaro/channel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using tessaro::channel::make_channel;
using tessaro::channel::ReceiveError;

TEST(Channel, ValuesArriveInOrderAndWhatWasSentOutlivesTheSender) {
  auto [sender, receiver] = make_channel<std::unique_ptr<int>>();
  EXPECT_EQ(receiver.try_receive().error(), ReceiveError::empty);
  EXPECT_TRUE(sender.send(std::make_unique<int>(1)));
  EXPECT_TRUE(sender.send(std::make_unique<int>(2)));
  {
    // Moving into a scoped local destroys the sending end at the closing brace, while the receiver
    // lives on.
    auto gone = std::move(sender);  // the sending end goes away with two values queued
  }
  EXPECT_EQ(**receiver.try_receive(), 1);
  EXPECT_EQ(**receiver.try_receive(), 2);
  EXPECT_EQ(receiver.try_receive().error(), ReceiveError::disconnected);
}

TEST(Channel, SendingToAGoneReceiverFailsAndDropsTheValue) {
  auto [sender, receiver] = make_channel<std::shared_ptr<int>>();
  auto value = std::make_shared<int>(7);
  EXPECT_TRUE(sender.send(value));
  {
    auto gone = std::move(receiver);
  }
  // The queued copy went with the receiver; the refused one is dropped.
  EXPECT_EQ(value.use_count(), 1);
  EXPECT_FALSE(sender.send(value));
  EXPECT_EQ(value.use_count(), 1);
}

TEST(Channel, EveryValueFromAnotherThreadArrivesOnceAndInOrder) {
  auto [sender, receiver] = make_channel<int>();
  constexpr int count = 20000;
  // The thread owns the sender, so the sending end is destroyed when the lambda returns; that is
  // what lets the polling loop see `disconnected`.
  std::thread producer([sender = std::move(sender)]() mutable {
    for (int i = 0; i < count; ++i) sender.send(i);
  });
  int expected = 0;
  // Busy-polls: an `empty` result simply retries, and only `disconnected` ends the loop.
  for (;;) {
    auto next = receiver.try_receive();
    if (next) {
      ASSERT_EQ(*next, expected);
      ++expected;
    } else if (next.error() == ReceiveError::disconnected) {
      break;
    }
  }
  producer.join();
  EXPECT_EQ(expected, count);
}

}  // namespace
