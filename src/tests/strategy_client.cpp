// A strategy program for the end-to-end tests. It speaks the TCP protocol and
// misbehaves on demand:
//   strategy_client PORT MODE
// MODE: play (drive at the ball), debug (replies with debug text over several
// lines), disconnect (leaves after three ticks), garbage (answers with text
// that is not JSON), stall (thinks 10.5 s on each of its first two ticks),
// huge (answers with one line larger than 64 MiB), hang-N (plays, then never
// answers its Nth view: it prints "hanging at view N" and waits until the
// runner closes the connection).
#include "json/json.hpp"
#include "model/client_view.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

namespace {

namespace client_view = rovanta_model::client_view;

class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection() { ::close(fd_); }

  bool send(const std::string& text) {
    std::string_view rest(text);
    while (!rest.empty()) {
      const ssize_t sent = ::send(fd_, rest.data(), rest.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      rest.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  // One line without its line feed; false at the end of the stream.
  bool read_line(std::string& line) {
    line.clear();
    for (;;) {
      if (begin_ == end_) {
        const ssize_t received = ::recv(fd_, buffer_, sizeof buffer_, 0);
        if (received <= 0) return !line.empty();
        begin_ = 0;
        end_ = static_cast<std::size_t>(received);
      }
      const char c = buffer_[begin_++];
      if (c == '\n') return true;
      line += c;
    }
  }

 private:
  int fd_;
  char buffer_[8192];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

int connect_with_retries(std::uint16_t port) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < give_up) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// Every own robot runs at the ball.
std::string actions_for(const std::string& view_line) {
  auto view = json::from_string<client_view::Game>(view_line);
  if (!view) {
    std::fprintf(stderr, "strategy_client: bad view: %s\n", view.error().display().c_str());
    return "{}";
  }
  std::map<std::uint64_t, client_view::Action> actions;
  for (const auto& robot : view->robots) {
    if (!robot.is_teammate) continue;
    const double dx = view->ball.x - robot.x;
    const double dz = view->ball.z - robot.z;
    const double length = std::max(std::hypot(dx, dz), 1e-9);
    client_view::Action action;
    action.target_velocity_x = dx / length * 30.0;
    action.target_velocity_z = dz / length * 30.0;
    actions[static_cast<std::uint64_t>(robot.id)] = action;
  }
  return json::to_string(actions);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: strategy_client PORT MODE\n");
    return 2;
  }
  const auto port = static_cast<std::uint16_t>(std::stoi(argv[1]));
  const std::string mode = argv[2];
  const int fd = connect_with_retries(port);
  if (fd < 0) {
    std::fprintf(stderr, "strategy_client: could not connect to port %u\n", port);
    return 1;
  }
  Connection connection(fd);
  if (!connection.send("json\ntoken\n")) return 1;

  std::string rules;
  if (!connection.read_line(rules)) return 1;
  const int hang_at = mode.starts_with("hang-") ? std::stoi(mode.substr(5)) : 0;
  std::string view;
  for (int tick = 0; connection.read_line(view); ++tick) {
    if (tick + 1 == hang_at) {
      std::printf("hanging at view %d\n", hang_at);
      std::fflush(stdout);
      while (connection.read_line(view)) {
      }
      return 0;
    }
    std::string reply = actions_for(view);
    if (mode == "debug") {
      reply += "|[{\"Sphere\":{\"x\":0.0,\"y\":1.0,\"z\":0.0,\"radius\":1.0,\"r\":1.0,\"g\":0.0,\"b\":0.0,\"a\":0.5}},\n";
      reply += "{\"Text\":\"tick " + std::to_string(tick) + "\"}\n]\n<end>";
    } else if (mode == "disconnect" && tick == 3) {
      return 0;
    } else if (mode == "garbage") {
      reply = "@@ this is not json @@";
    } else if (mode == "stall" && tick < 2) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10500));
    } else if (mode == "huge") {
      reply = std::string((std::size_t{64} << 20) + 16, ' ') + "{}";
    }
    if (!connection.send(reply + "\n")) return 0;
  }
  return 0;
}
