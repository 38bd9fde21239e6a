#!/usr/bin/python3
# What a screen reader learns of the running program over the accessibility bus (AT-SPI),
# for drive_by_keyboard.sh. One question a call:
#
#   reader.py focused            the focused control: "role|name"
#   reader.py find ROLE NAME     "showing" or "hidden" for the first object of that role and
#                                name in the program's windows; exit status 1 if there is none
#   reader.py names ROLE         the names of the objects of that role that show, one a line
#   reader.py text NAME          the text of the field of that name, then its selection
#                                ("from-to", or "none")
#   reader.py listen FILE        until ended: every change of a name, as "role|name" lines
import sys
import time

import pyatspi


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for app in desktop:
            if app is not None and (app.name or '').lower().startswith('pelorin'):
                return app
        time.sleep(0.1)
    sys.exit('the program is not on the accessibility bus')


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def states(node):
    return node.getState().getStates()


def showing(node):
    return pyatspi.STATE_SHOWING in states(node)


def everything():
    for window in program():
        yield from walk(window)


def main(args):
    what = args[0]
    if what == 'focused':
        # The outermost of focused objects one inside the other (a field and its view). A
        # grid's current cell tells it is focused also after the grid has lost the focus:
        # the control that has it comes later in the windows' order.
        found = 'nothing|'
        for window in program():
            stack = [(window, False)]
            while stack:
                node, inside_focused = stack.pop()
                focused = pyatspi.STATE_FOCUSED in states(node) and showing(node)
                if focused and not inside_focused:
                    found = f'{node.getRoleName()}|{node.name}'
                for i in reversed(range(node.childCount)):
                    child = node.getChildAtIndex(i)
                    if child is not None:
                        stack.append((child, focused or inside_focused))
        print(found)
        return 0
    if what == 'find':
        role, name = args[1], args[2]
        for node in everything():
            if node.getRoleName() == role and node.name == name:
                print('showing' if showing(node) else 'hidden')
                return 0
        return 1
    if what == 'names':
        for node in everything():
            if node.getRoleName() == args[1] and showing(node):
                print(node.name)
        return 0
    if what == 'text':
        for node in everything():
            if node.getRoleName() == 'text' and node.name == args[1] and showing(node):
                text = node.queryText()
                print(text.getText(0, -1))
                if text.getNSelections() > 0:
                    start, end = text.getSelection(0)
                    print(f'{start}-{end}')
                else:
                    print('none')
                return 0
        return 1
    if what == 'listen':
        out = open(args[1], 'a', buffering=1, encoding='utf-8')
        program()

        def heard(event):
            source = event.source
            try:
                out.write(f'{source.getRoleName()}|{source.name}\n')
            except Exception:  # the object may be gone already
                pass

        pyatspi.Registry.registerEventListener(heard, 'object:property-change:accessible-name')
        pyatspi.Registry.start()
        return 0
    sys.exit(f'unknown question {what}')


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
