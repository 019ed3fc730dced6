#!/usr/bin/env python3
"""The path rules of the movie wrapper's search, written from their description: the
breadth-first Find below a start and the name index's Find. Reads the trees and answers the
test wrote, prints every disagreement and exits 1 when there is one."""
import json
import sys


def bfs_find(path, start):
    level = [(start, path)]
    while level:
        following = []
        for node, rest in level:
            component, dot, after = rest.partition('.')
            child_rest = rest
            if node['name'] == component:
                if not dot:
                    return node['id']
                child_rest = after
            for child in node['children']:
                following.append((child, child_rest))
        level = following
    return -1


def index_entries(start):
    """Named nodes in pre-order below and including the start, with the dotted names above."""
    entries = []

    def walk(node, names):
        here = names + ([node['name']] if node['name'] else [])
        if node['name'] and len(here) <= 32 and len('.'.join(here)) <= 255:
            entries.append((node['name'], '.'.join(here), node['id']))
        for child in node['children']:
            walk(child, here)

    walk(start, [])
    return entries


def index_find(path, entries):
    last = path.rsplit('.', 1)[-1]
    components = path.split('.')
    for name, text, node_id in entries:
        if name != last:
            continue
        position = 0
        for component in components:
            if len(component) >= 128:
                break
            found = text.find(component, position)
            if found < 0:
                break
            position = found + len(component)
            if position == len(text):
                return node_id
    return -1


def main():
    with open(sys.argv[1]) as f:
        trees = json.load(f)
    wrong = 0
    for t, item in enumerate(trees):
        entries = index_entries(item['tree'])
        for q in item['queries']:
            want_find = bfs_find(q['path'], item['tree'])
            want_index = index_find(q['path'], entries)
            if want_find != q['find'] or want_index != q['index']:
                wrong += 1
                print('tree %d path %s: find %d (model %d), index %d (model %d)' %
                      (t, q['path'], q['find'], want_find, q['index'], want_index))
    print('%d trees, %d disagreements' % (len(trees), wrong))
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
