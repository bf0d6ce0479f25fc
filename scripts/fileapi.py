"""CMake's file API reply in a build folder, as the checks read it."""
import glob
import json
import os


class NoReply(Exception):
    """The build folder holds no code model; the message says what to do."""


def code_model(build):
    """The code model of BUILD's first configuration and its targets, by id:
    (code model, {id: target})."""
    replies = sorted(glob.glob(os.path.join(build, ".cmake/api/v1/reply/index-*.json")))
    query = f"write {build}/.cmake/api/v1/query/codemodel-v2 before configuring"
    if not replies:
        raise NoReply(f"CMake's file API left no reply in {build}: {query}")
    reply = os.path.dirname(replies[-1])
    with open(replies[-1]) as f:
        model_file = json.load(f).get("reply", {}).get("codemodel-v2", {}).get("jsonFile")
    if not model_file:
        raise NoReply(f"CMake's file API in {build} has no code model: {query}")
    with open(os.path.join(reply, model_file)) as f:
        model = json.load(f)
    targets = {}
    for t in model["configurations"][0]["targets"]:
        with open(os.path.join(reply, t["jsonFile"])) as f:
            targets[t["id"]] = json.load(f)
    return model, targets
