// A TCP strategy that sends debug shapes with every reply, for watching the
// schematic view from the real command line:
//   schematic_debug_strategy PORT
// Its robots run at the ball. Each tick it marks the ball with a translucent
// sphere, draws a line from each of its robots to the ball (widths 1 to 4, one
// absurdly wide), a cross of lines at its own goal, and two panel lines (one in
// Russian); every tenth tick it sends text that is not a shape list, which the
// view shows raw. Coordinates are those of its own (possibly mirrored) view.
#include "json/json.hpp"
#include "model/client_view.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

namespace client_view = rovanta_model::client_view;

bool send_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t sent = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

bool read_line(int fd, std::string& buffer, std::string& line) {
  for (;;) {
    const std::size_t feed = buffer.find('\n');
    if (feed != std::string::npos) {
      line = buffer.substr(0, feed);
      buffer.erase(0, feed + 1);
      return true;
    }
    char chunk[8192];
    const ssize_t received = ::recv(fd, chunk, sizeof chunk, 0);
    if (received <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(received));
  }
}

int connect_to(std::uint16_t port) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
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

std::string number(double v) { return json::to_string(v); }

std::string reply_for(const client_view::Game& view, const client_view::Arena& arena) {
  std::map<std::uint64_t, client_view::Action> actions;
  std::string shapes = "[";
  shapes += R"({"Sphere": {"x": )" + number(view.ball.x) + R"(, "y": )" + number(view.ball.y) + R"(, "z": )" +
            number(view.ball.z) + R"(, "radius": )" + number(view.ball.radius * 1.4) +
            R"(, "r": 1, "g": 1, "b": 0, "a": 0.3}},)";
  int index = 0;
  for (const auto& robot : view.robots) {
    if (!robot.is_teammate) continue;
    const double dx = view.ball.x - robot.x;
    const double dz = view.ball.z - robot.z;
    const double length = std::max(std::hypot(dx, dz), 1e-9);
    client_view::Action action;
    action.target_velocity_x = dx / length * 30.0;
    action.target_velocity_z = dz / length * 30.0;
    actions[static_cast<std::uint64_t>(robot.id)] = action;
    const double width = index == 0 ? 1e6 : 1.0 + index;  // the first one wider than any driver draws
    shapes += R"({"Line": [)" + number(robot.x) + ", " + number(robot.y) + ", " + number(robot.z) + ", " +
              number(view.ball.x) + ", " + number(view.ball.y) + ", " + number(view.ball.z) + ", " + number(width) +
              R"(, 0, 1, 1, 1]},)";
    ++index;
  }
  // A cross in front of the own goal, which every player sees at negative z.
  const double goal_z = -arena.depth / 2;
  shapes += R"({"Line": [-5, 0.2, )" + number(goal_z) + R"(, 5, 0.2, )" + number(goal_z + 10) + R"(, 3, 1, 0, 1, 1]},)";
  shapes += R"({"Line": [5, 0.2, )" + number(goal_z) + R"(, -5, 0.2, )" + number(goal_z + 10) + R"(, 3, 1, 0, 1, 1]},)";
  shapes += R"({"Text": "tick )" + std::to_string(view.current_tick) + R"(: ball at x )" + number(view.ball.x) +
            R"(, z )" + number(view.ball.z) + R"(\nмяч: высота )" + number(view.ball.y) + R"("}])";
  if (view.current_tick % 10 == 9) shapes = "not a shape list, tick " + std::to_string(view.current_tick);
  return json::to_string(actions) + "|" + shapes + "\n<end>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: schematic_debug_strategy PORT\n");
    return 2;
  }
  const int fd = connect_to(static_cast<std::uint16_t>(std::stoi(argv[1])));
  if (fd < 0) {
    std::fprintf(stderr, "schematic_debug_strategy: could not connect\n");
    return 1;
  }
  std::string buffer, line;
  if (!send_all(fd, "json\ntoken\n") || !read_line(fd, buffer, line)) return 1;
  const auto rules = json::from_string<client_view::Rules>(line);
  const client_view::Arena arena = rules ? rules->arena : client_view::Arena{};
  while (read_line(fd, buffer, line)) {
    const auto view = json::from_string<client_view::Game>(line);
    if (!view) {
      std::fprintf(stderr, "schematic_debug_strategy: bad view: %s\n", view.error().display().c_str());
      break;
    }
    if (!send_all(fd, reply_for(*view, arena))) break;
  }
  ::close(fd);
  return 0;
}
