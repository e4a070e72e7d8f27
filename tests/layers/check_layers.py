#!/usr/bin/env python3
"""Checks the layers of the program's sources.

Each folder of src/ is one library. A file may include from its own folder and from the folders
below it, never from one above:

    core                      at the bottom
    imgcont, effects          on core
    settings                  on imgcont (and core)
    shell                     on all of them
    tools/glimmtool           on top of everything

and each library links exactly the libraries whose folders its files include (its
glimm_subsystem line in src/<folder>/CMakeLists.txt).

Inside src/shell the files have ranks of their own, and a file includes only files of its own rank
or one below it:

    ports                     the interfaces through which the parts reach the show's outside
    parts                     the show's parts and the other portable pieces (every file not named)
    show                      the slideshow and what drives it without a window (the set of
                              shows' plan)
    windows                   the Windows side (*_win32.h, *_win32.cpp)

Usage: check_layers.py SOURCE_ROOT     checks the tree; exit status 1 with the faults listed
       check_layers.py --self-test     shows that an upward include and a needless link are caught
"""
import os
import re
import sys
import tempfile

BELOW = {
    "core": set(),
    "imgcont": {"core"},
    "effects": {"core"},
    "settings": {"core", "imgcont"},
    "shell": {"core", "imgcont", "effects", "settings"},
}
TOOLS = set(BELOW)  # tools/glimmtool may include every folder

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)
SHELL_INCLUDE = re.compile(r'^\s*#\s*include\s+"shell/([^"]+)"', re.MULTILINE)

# The ranks inside src/shell, lowest first; a file not named is one of the parts.
SHELL_RANKS = ["ports", "parts", "show", "windows"]
SHELL_PORTS = {"show_ports.h"}
SHELL_SHOW = {"slideshow.h", "slideshow.cpp", "key_script.h", "key_script.cpp", "show_set_plan.h",
              "show_set_plan.cpp"}
WINDOWS = re.compile(r"_win32\.(h|cpp)$")
SUBSYSTEM = re.compile(r"glimm_subsystem\(\s*(\w+)([^)]*)\)")
SOURCE = (".h", ".cpp")


def included_folders(folder):
    """{included folder: first file that includes it} over the sources of `folder`."""
    found = {}
    for dirpath, _, names in os.walk(folder):
        for name in sorted(names):
            if not name.endswith(SOURCE):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for target in INCLUDE.findall(f.read()):
                    found.setdefault(target, path)
    return found


def shell_rank(name):
    if name in SHELL_PORTS:
        return "ports"
    if name in SHELL_SHOW:
        return "show"
    if WINDOWS.search(name):
        return "windows"
    return "parts"


def check_shell_ranks(root):
    """Faults of the includes inside src/shell that point at a higher rank."""
    faults = []
    folder = os.path.join(root, "src", "shell")
    if not os.path.isdir(folder):
        return faults
    for name in sorted(os.listdir(folder)):
        if not name.endswith(SOURCE):
            continue
        path = os.path.join(folder, name)
        rank = SHELL_RANKS.index(shell_rank(name))
        with open(path, encoding="utf-8", errors="replace") as f:
            for target in SHELL_INCLUDE.findall(f.read()):
                target_rank = shell_rank(os.path.basename(target))
                if SHELL_RANKS.index(target_rank) > rank:
                    faults.append(f"{os.path.relpath(path, root)}: includes shell/{target}, one of the "
                                  f"{target_rank}, which is above the {shell_rank(name)}")
    return faults


def check(root):
    faults = []
    src = os.path.join(root, "src")
    for layer in sorted(BELOW):
        folder = os.path.join(src, layer)
        if not os.path.isdir(folder):
            faults.append(f"src/{layer}: missing")
            continue
        includes = included_folders(folder)
        others = {f for f in includes if f != layer}
        for target in sorted(others - BELOW[layer]):
            faults.append(f"{os.path.relpath(includes[target], root)}: includes from {target}/, "
                          f"which is not below {layer}/")
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            match = SUBSYSTEM.search(f.read())
        if not match:
            faults.append(f"src/{layer}/CMakeLists.txt: no glimm_subsystem line")
            continue
        linked = {d[len("glimm_"):] for d in match.group(2).split() if d.startswith("glimm_")}
        for target in sorted(linked - others):
            faults.append(f"src/{layer}/CMakeLists.txt: links glimm_{target}, but no file includes from {target}/")
        for target in sorted((others & BELOW[layer]) - linked):
            faults.append(f"src/{layer}/CMakeLists.txt: includes from {target}/ without linking glimm_{target}")
    tools = os.path.join(root, "tools", "glimmtool")
    if os.path.isdir(tools):
        includes = included_folders(tools)
        for target in sorted(set(includes) - TOOLS):
            faults.append(f"{os.path.relpath(includes[target], root)}: includes from {target}/, which is no library")
    faults += check_shell_ranks(root)
    return faults


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def self_test():
    """A small tree that keeps the layers passes; each fault added to it is reported."""
    with tempfile.TemporaryDirectory() as root:
        for layer, below in BELOW.items():
            deps = " ".join(f"glimm_{b}" for b in sorted(below))
            write(os.path.join(root, "src", layer, "CMakeLists.txt"), f"glimm_subsystem({layer} {deps})\n")
            includes = "".join(f'#include "{b}/x.h"\n' for b in sorted(below))
            write(os.path.join(root, "src", layer, "x.h"), f'#pragma once\n{includes}#include "{layer}/y.h"\n')
        # Inside shell/: a port, a part on it, the show on both, a window on the show.
        shell = os.path.join(root, "src", "shell")
        write(os.path.join(shell, "show_ports.h"), '#pragma once\n#include "core/x.h"\n')
        write(os.path.join(shell, "part.h"), '#pragma once\n#include "shell/show_ports.h"\n')
        write(os.path.join(shell, "slideshow.h"), '#pragma once\n#include "shell/part.h"\n#include "shell/show_ports.h"\n')
        write(os.path.join(shell, "show_window_win32.cpp"), '#include "shell/slideshow.h"\n#include "shell/part.h"\n')
        if check(root):
            print("self-test: a tree that keeps the layers was faulted:", check(root))
            return 1
        # Each include that points up inside shell/ is reported.
        ranks = {}
        for name, text in [("part.cpp", '#include "shell/slideshow.h"\n'),
                           ("show_ports.h", '#pragma once\n#include "shell/part.h"\n'),
                           ("slideshow.cpp", '#include "shell/show_window_win32.h"\n'),
                           ("show_set_plan.cpp", '#include "shell/show_set_win32.h"\n'),
                           ("part.h", '#pragma once\n#include "shell/show_set_plan.h"\n')]:
            path = os.path.join(shell, name)
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            write(path, text)
            ranks[name] = check(root)
            if old is None:
                os.remove(path)
            else:
                write(path, old)
        expected = {"part.cpp": "one of the show, which is above the parts",
                    "show_ports.h": "one of the parts, which is above the ports",
                    "slideshow.cpp": "one of the windows, which is above the show",
                    "show_set_plan.cpp": "one of the windows, which is above the show",
                    "part.h": "one of the show, which is above the parts"}
        for name, words in expected.items():
            if not any(f.startswith(f"src/shell/{name}:") and words in f for f in ranks[name]):
                print(f"self-test: an include pointing up from shell/{name} went through:", ranks[name])
                return 1
        if check(root):
            print("self-test: the tree was not restored:", check(root))
            return 1
        write(os.path.join(root, "src", "imgcont", "up.cpp"), '#include "shell/slideshow.h"\n')
        upward = check(root)
        os.remove(os.path.join(root, "src", "imgcont", "up.cpp"))
        write(os.path.join(root, "src", "effects", "CMakeLists.txt"), "glimm_subsystem(effects glimm_core glimm_imgcont)\n")
        needless = check(root)
        if not any("includes from shell/" in f for f in upward) or not any("links glimm_imgcont" in f for f in needless):
            print("self-test: a fault went through:", upward, needless)
            return 1
    print("self-test: an upward include, a needless link and an include pointing up inside shell/ are all reported")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    faults = check(argv[1])
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("layers kept: every include points at the file's own folder or one below it, and inside shell/ at "
          "the file's own rank or one below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
