/*
 * Tests that copied ARCell handles share one value across threads and outlive each other, and that
 * once a holder threw while holding the lock, the next borrower's thread ends inside
 * logging::guard_thread.
 */
#include "abstract_renderer/ar_cell.hpp"
#include "logging/fatal.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using rovanta_abstract_renderer::ARCell;

TEST(ARCell, CopiesShareOneValueAcrossThreads) {
  ARCell<std::map<int, int>> cell(std::map<int, int>{});
  ARCell<std::map<int, int>> other = cell;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([other, t] {
      // Each thread increments only its own key, so an exact 1000 per key shows no increment was
      // lost.
      for (int i = 0; i < 1000; ++i) ++(*other.borrow_mut())[t];
    });
  }
  for (auto& writer : writers) writer.join();
  auto guard = cell.borrow_mut();
  EXPECT_EQ(*guard, (std::map<int, int>{{0, 1000}, {1, 1000}, {2, 1000}, {3, 1000}}));
}

TEST(ARCell, ValueOutlivesTheFirstHandle) {
  std::optional<ARCell<int>> first(std::in_place, 5);
  ARCell<int> second = *first;
  first.reset();
  EXPECT_EQ(*second.borrow_mut(), 5);
}

TEST(ARCell, LockPoisonedByAFailingHolderEndsTheNextBorrowersThread) {
  ARCell<int> cell(1);
  std::thread failing([cell] {
    logging::guard_thread([&] {
      auto guard = cell.borrow_mut();
      *guard = 2;
      throw std::runtime_error("failed while holding the lock");
    });
  });
  failing.join();
  // Stays true only if borrow_mut never returns in the second thread.
  bool ended = true;
  std::thread next([cell, &ended] {
    logging::guard_thread([&] {
      (void)cell.borrow_mut();
      ended = false;
    });
  });
  next.join();
  EXPECT_TRUE(ended);
}

}  // namespace
