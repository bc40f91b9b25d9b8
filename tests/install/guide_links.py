#!/usr/bin/env python3
"""Checks installed HTML pages of the user's guide: every relative link (href) and picture
(src) of each page names a file that exists beside it or below it, and every #fragment names an
id of the page it leads to. A link with a scheme (https:, mailto:) is left alone; an absolute
path, a way out of the page's folder (..) and a link that names no file are faults.

  guide_links.py PAGE.html...

Prints each fault as PAGE: LINK: why, and exits with 1 when there is one.
"""
import html.parser
import os
import re
import sys
import urllib.parse

SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


class Page(html.parser.HTMLParser):
    """The links, pictures and ids of one page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []  # (attribute, value)
        self.ids = set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "id" and value:
                self.ids.add(value)
            elif tag == "a" and name == "name" and value:
                self.ids.add(value)
            elif name in ("href", "src") and value is not None:
                self.links.append((name, value))


def read_page(path):
    page = Page()
    with open(path, encoding="utf-8") as f:
        page.feed(f.read())
    page.close()
    return page


def faults_of(path):
    """The faults of the page at path, each a line."""
    faults = []
    page = read_page(path)
    folder = os.path.dirname(os.path.abspath(path))
    for attribute, link in page.links:
        where = f"{path}: {attribute}={link!r}"
        if SCHEME.match(link):
            continue
        target, _, fragment = link.partition("#")
        target = urllib.parse.unquote(target.split("?", 1)[0])
        if target.startswith("/") or target.startswith("\\"):
            faults.append(f"{where}: an absolute path, which no installed copy keeps")
            continue
        if ".." in re.split(r"[/\\]", target):
            faults.append(f"{where}: leads out of the guide's folder")
            continue
        if not target:
            if attribute == "src" or not fragment:
                faults.append(f"{where}: names no file")
            elif fragment not in page.ids:
                faults.append(f"{where}: the page has no id {fragment!r}")
            continue
        resolved = os.path.join(folder, target)
        if not os.path.isfile(resolved):
            faults.append(f"{where}: no such file beside the page")
        elif fragment and resolved.endswith(".html") and fragment not in read_page(resolved).ids:
            faults.append(f"{where}: {target} has no id {fragment!r}")
    return faults


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: guide_links.py PAGE.html...")
    faults = []
    for path in sys.argv[1:]:
        faults += faults_of(path)
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
