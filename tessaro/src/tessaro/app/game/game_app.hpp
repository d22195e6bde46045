#pragma once
// The live match in the window. The game runs on a thread of its own and only
// as fast as the viewer consumes it: each frame in which the viewer has caught
// up with its newest view gives one go signal, each go signal is one tick, and
// the new view comes back over a channel that the window thread drains without
// blocking.
//
// Closing the window: the window thread never waits for a tick (a strategy may
// take its whole reply timeout). It tells the game thread to stop, gives it a
// moment to end on its own, then writes out the log's buffered lines itself and
// lets the thread go (see MatchEnd). The thread owns everything it touches
// (shared state is reference-counted), so it may outlive the application; the
// program then ends the process without running static destructors under it.
//
// A failure that ends the game thread (a log, results, dump or time-used file
// that cannot be written) ends the program with status 101 on the next frame,
// as it would headless, once the log's whole lines are written out.
#include "tessaro/app/game/game_thread.hpp"
#include "tessaro/app/game/match_end.hpp"
#include "tessaro/app/viewer.hpp"
#include "tessaro/channel.hpp"
#include "tessaro/log_writer.hpp"

#include "logging/fatal.hpp"
#include "prelude/file.hpp"
#include "vistrel/app.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tessaro::app::game {

template <Game G, typename R>
  requires Viewer<R, G>
class GameApp final : public vistrel::app::App {
 public:
  // Sets the match up and builds the viewer on the calling (window) thread, then
  // starts the game thread, which waits for the first go signal. Failures here
  // are fatal for the calling thread.
  GameApp(typename G::Options options, std::optional<prelude::File> log_file,
          std::optional<ResultsFile> results_file, std::vector<player::BoxedPlayer<G>> players,
          RendererFactory<G, R> factory) {
    G game = G::init(players.size(), std::move(options));
    renderer_ = factory(game.rules(), game.render_view());
    renderer_->add_view(ViewUpdate<G>(game.render_view(), CustomTexts{}));

    std::optional<LogWriter> writer;
    if (log_file) writer.emplace(LogWriter::buffered(std::move(*log_file), 8192));
    write_log(game.rules(), writer);
    log_ = std::make_shared<SharedLog>(std::move(writer));
    go_ = std::make_shared<GoSignal>();
    end_ = std::make_shared<MatchEnd>(go_, log_);
    auto [sender, receiver] = channel::make_channel<ViewUpdate<G>>();
    receiver_.emplace(std::move(receiver));

    auto match = std::make_unique<Match<G>>(Match<G>{std::move(game), go_, log_, std::move(players),
                                                     std::move(sender), std::move(results_file)});
    try {
      thread_ = std::thread([match = std::move(match), go = go_]() mutable {
        bool returned = false;
        logging::guard_thread([&] {
          play_match(std::move(*match));
          returned = true;
        });
        match.reset();
        go->mark_ended(!returned);
      });
    } catch (const std::system_error& error) {
      logging::fatal("Failed to start the game thread", error.what());
    }
  }

  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Ends the match (see MatchEnd); its outcome stays with `ending()`.
  ~GameApp() override {
    (void)end_->close();
    if (end_->thread_ended()) {
      thread_.join();
    } else {
      thread_.detach();  // busy in a player call; it ends with the process
    }
  }

  void update(double delta_time) override {
    if (go_->failed()) {
      (void)end_->close();
      logging::exit_now(logging::fatal_exit_status);
    }
    renderer_->update(delta_time);
    if (renderer_->need_processing()) go_->give();
    // Stops at an empty channel and at a closed one (the match is over); neither is an error.
    while (auto next = receiver_->try_receive()) renderer_->add_view(std::move(*next));
  }

  void draw(rastel::Framebuffer& framebuffer) override { renderer_->draw(framebuffer); }

  void handle_event(const vistrel::window::events::Event& event) override { renderer_->handle_event(event); }

  // The viewer keeps its settings; the match ends when the application goes.
  void close() override { renderer_->close(); }

  // False once the game thread has ended (match over, or a failure ended it).
  bool game_running() const { return !go_->ended(); }

  // How the match ends when the window goes: the program keeps it to learn
  // the exit status after the application is gone, and to end the match when
  // the window is lost without a close.
  std::shared_ptr<MatchEnd> ending() const { return end_; }

 private:
  std::unique_ptr<R> renderer_;
  std::shared_ptr<GoSignal> go_;
  std::shared_ptr<SharedLog> log_;
  std::shared_ptr<MatchEnd> end_;
  std::optional<channel::Receiver<ViewUpdate<G>>> receiver_;
  std::thread thread_;
};

}  // namespace tessaro::app::game
