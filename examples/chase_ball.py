#!/usr/bin/env python3
"""A small Rovanta strategy: the first robot keeps goal, the others run behind
the ball and kick it towards the opponent's goal.

Start the program first, then this script (or the other way round: it retries):

    build/play/src/rovanta --p1 tcp-31001 --p2 helper
    python3 examples/chase_ball.py 31001

The only argument is the port (31001 when none is given). Standard library only.
"""
import json
import math
import socket
import sys
import time


def connect(port):
    """Connects to the program on this machine, retrying for up to 60 s while it starts."""
    give_up = time.monotonic() + 60
    while True:
        try:
            connection = socket.create_connection(("127.0.0.1", port))
            # Each reply leaves at once instead of waiting to be batched.
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            return connection
        except OSError:
            if time.monotonic() > give_up:
                raise
            time.sleep(0.2)


def toward(x, z, speed):
    """The vector (x, z) scaled to `speed`, or zero when it has no direction."""
    length = math.hypot(x, z)
    if length < 1e-9:
        return 0.0, 0.0
    return x / length * speed, z / length * speed


def guard(robot, ball, rules):
    """The action of our goalkeeper: stay on our goal line, level with the
    ball, and kick it away when it comes near."""
    arena = rules["arena"]
    speed = rules["ROBOT_MAX_GROUND_SPEED"]
    if robot["z"] < ball["z"] < robot["z"] + 8:
        vx, vz = toward(ball["x"] - robot["x"], ball["z"] - robot["z"], speed)
    else:
        post = arena["goal_width"] / 2 - 2
        x = max(-post, min(post, ball["x"]))
        vx, vz = toward(x - robot["x"], -arena["depth"] / 2 - robot["z"], speed)
    return {"target_velocity_x": vx, "target_velocity_y": 0.0, "target_velocity_z": vz,
            "jump_speed": 0.0, "use_nitro": False}


def act(robot, ball, rules):
    """The action of one of our attackers. We always attack towards +z: the
    program mirrors the second player's view so that this holds for both."""
    arena = rules["arena"]
    speed = rules["ROBOT_MAX_GROUND_SPEED"]
    # Aim at the middle of the opponent's goal, a little inside it.
    goal_x, goal_z = 0.0, arena["depth"] / 2 + arena["goal_depth"] / 2
    aim_x, aim_z = toward(goal_x - ball["x"], goal_z - ball["z"], 1.0)
    # The spot from which a run through the ball sends it at the goal.
    reach = rules["BALL_RADIUS"] + rules["ROBOT_RADIUS"]
    spot_x, spot_z = ball["x"] - aim_x * reach, ball["z"] - aim_z * reach

    to_ball_x, to_ball_z = ball["x"] - robot["x"], ball["z"] - robot["z"]
    lined_up = to_ball_x * aim_x + to_ball_z * aim_z > 0.9 * math.hypot(to_ball_x, to_ball_z)
    if lined_up:
        # Behind the ball and facing the goal: run through it.
        vx, vz = toward(to_ball_x, to_ball_z, speed)
    elif robot["z"] < spot_z:
        # Behind the ball but off the line: get to the spot first.
        vx, vz = toward(spot_x - robot["x"], spot_z - robot["z"], speed)
    elif abs(robot["x"] - ball["x"]) < reach + 1.0:
        # Level with the ball or past it, in its way: step aside first, so as
        # not to push it towards our own goal.
        side = 1.0 if robot["x"] >= ball["x"] else -1.0
        vx, vz = side * speed, 0.0
    else:
        # Beside the ball: run back past it, then come to the spot from behind.
        vx, vz = toward(robot["x"] - ball["x"], spot_z - reach - robot["z"], speed)
        vx *= 0.2

    near = math.dist((robot["x"], robot["y"], robot["z"]), (ball["x"], ball["y"], ball["z"])) < reach + 1.0
    return {
        "target_velocity_x": vx,
        "target_velocity_y": 0.0,
        "target_velocity_z": vz,
        # Jump into the ball when touching distance, for a harder kick.
        "jump_speed": rules["ROBOT_MAX_JUMP_SPEED"] if lined_up and near else 0.0,
        "use_nitro": False,
    }, (spot_x, spot_z)


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 31001
    with connect(port) as connection:
        stream = connection.makefile("rw", encoding="utf-8", newline="\n")
        # Handshake: "json", then one more line of any text.
        stream.write("json\nchase_ball\n")
        stream.flush()
        rules = json.loads(stream.readline())
        # One view per tick until the match is over and the program hangs up.
        for line in stream:
            game = json.loads(line)
            ball = game["ball"]
            # Our robots are the ones marked as teammates; the list's order changes.
            ours = sorted((robot for robot in game["robots"] if robot["is_teammate"]), key=lambda robot: robot["id"])
            actions = {}
            spot = None
            for robot in ours:
                # Keys are robot ids as strings; every field is required.
                if robot is ours[0] and len(ours) > 1:
                    actions[str(robot["id"])] = guard(robot, ball, rules)  # our first robot keeps goal
                else:
                    actions[str(robot["id"])], spot = act(robot, ball, rules)
            me = next(player for player in game["players"] if player["me"])
            # Debug shapes for the schematic view (key V): where the last
            # robot wants to kick from, and a line of text.
            debug = [{"Text": "chase_ball: tick %d, our score %d" % (game["current_tick"], me["score"])}]
            if spot is not None:
                debug.append({"Sphere": {"x": spot[0], "y": ball["y"], "z": spot[1], "radius": 0.5,
                                         "r": 1.0, "g": 0.8, "b": 0.0, "a": 0.8}})
            # The actions, "|", the debug shapes, and "<end>" to close the reply.
            stream.write(json.dumps(actions, allow_nan=False) + "|" + json.dumps(debug, allow_nan=False) + "<end>\n")
            stream.flush()


if __name__ == "__main__":
    main()
