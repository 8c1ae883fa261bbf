#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The menu entry, the software-centre page and the manual page, made from their templates in
dist/ at build time, so that each text lives in one place: the game's own words in data/, the
menu's words in dist/texts.tsv, the options in the game's option table (kakera --help-man).

  gen.py desktop  --source DIR --out FILE
  gen.py metainfo --source DIR --out FILE [--screenshot-url URL]
  gen.py man      --source DIR --out FILE --version X.Y.Z --kakera BIN --datadir DIR
"""
import argparse
import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path
from xml.sax.saxutils import escape

APP_ID = "net.kakera.Kakera"
DESKTOP_TEMPLATE = f"dist/{APP_ID}.desktop.in"
METAINFO_TEMPLATE = f"dist/{APP_ID}.metainfo.xml.in"
MAN_TEMPLATE = "dist/kakera.6.in"
TEXTS = "dist/texts.tsv"
SCREENSHOTS = "docs/screenshots"
TITLE_SCENE = "data/scenes/TitleScene.json"
TITLE_LOGO = "TitleLogo01"  # the object whose label is the game's name on the title screen
SUBTITLE = "title.subtitle"  # the title screen's one line about the game
COLUMNS = ["code", "locale", "GenericName", "Keywords"]
DEFAULT_CODE = "en"  # the untranslated texts


class GenError(Exception):
    pass


def read_texts(path):
    """Rows of dist/texts.tsv as dicts, in file order."""
    rows, header = [], None
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        where = f"{path}:{n}"
        if header is None:
            if cells != COLUMNS:
                raise GenError(f"{where}: the header must be {' '.join(COLUMNS)} (tab-separated)")
            header = cells
            continue
        if len(cells) != len(header) or not all(c.strip() for c in cells):
            raise GenError(f"{where}: needs {len(header)} non-empty tab-separated cells")
        row = dict(zip(header, cells))
        if not row["Keywords"].endswith(";"):
            raise GenError(f"{where}: Keywords must end with ';'")
        if any(r["code"] == row["code"] for r in rows):
            raise GenError(f"{where}: language '{row['code']}' given twice")
        rows.append(row)
    return rows


def game_name(source):
    scene = json.loads((source / TITLE_SCENE).read_text(encoding="utf-8"))
    for obj in scene.get("objects", []):
        if obj.get("name") == TITLE_LOGO and obj.get("label"):
            return obj["label"]
    raise GenError(f"{source / TITLE_SCENE}: no object '{TITLE_LOGO}' with a label (the game's name)")


def languages(source):
    """One entry per language of the game, the default (English) first, with every text the
    menu entry and the software-centre page show."""
    rows = read_texts(source / TEXTS)
    locale_dir = source / "data/locale"
    codes = sorted(p.stem for p in locale_dir.glob("*.json"))
    have = [r["code"] for r in rows]
    for code in codes:
        if code not in have:
            raise GenError(f"{source / TEXTS}: no row for '{code}', a language of the game ({locale_dir})")
    name = game_name(source)
    langs = []
    for r in rows:
        file = locale_dir / f"{r['code']}.json"
        if not file.is_file():
            raise GenError(f"{source / TEXTS}: '{r['code']}' is no language of the game (no {file})")
        subtitle = json.loads(file.read_text(encoding="utf-8")).get("terms", {}).get(SUBTITLE)
        if not subtitle:
            raise GenError(f"{file}: no term '{SUBTITLE}'")
        langs.append({"code": r["code"], "locale": r["locale"], "Name": name, "GenericName": r["GenericName"],
                      "Comment": subtitle, "Keywords": r["Keywords"]})
    langs.sort(key=lambda lang: lang["code"] != DEFAULT_CODE)
    if langs[0]["code"] != DEFAULT_CODE:
        raise GenError(f"{source / TEXTS}: no row for '{DEFAULT_CODE}', the untranslated texts")
    return langs


def desktop_value(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def desktop(source, langs):
    out = []
    for line in (source / DESKTOP_TEMPLATE).read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):  # the template's own notes
            continue
        m = re.fullmatch(r"(\w+)=@(\w+)@", line)
        if m:
            key, field = m.groups()
            if field not in langs[0]:
                raise GenError(f"{source / DESKTOP_TEMPLATE}: no text for @{field}@")
            out.append(f"{key}={desktop_value(langs[0][field])}")
            out += [f"{key}[{lang['locale']}]={desktop_value(lang[field])}" for lang in langs]
        else:
            out.append(line)
    return "\n".join(out) + "\n"


def desktop_categories(source):
    for line in (source / DESKTOP_TEMPLATE).read_text(encoding="utf-8").splitlines():
        if line.startswith("Categories="):
            return [c for c in line.split("=", 1)[1].split(";") if c]
    raise GenError(f"{source / DESKTOP_TEMPLATE}: no Categories line")


def metainfo(source, langs, screenshot_url):
    template = source / METAINFO_TEMPLATE
    text = re.sub(r"(?s)<!--.*?-->\n", "", template.read_text(encoding="utf-8"))  # the template's own notes

    def each_language(m):
        indent, tag, field = m.groups()
        lines = [f"{indent}<{tag}>{escape(langs[0][field])}</{tag}>"]
        lines += [f'{indent}<{tag} xml:lang="{lang["locale"]}">{escape(lang[field])}</{tag}>' for lang in langs[1:]]
        return "\n".join(lines)

    text = re.sub(r"(?m)^( *)<(summary)>@(Comment)@</summary>$", each_language, text)
    text = text.replace("@Name@", escape(langs[0]["Name"]))

    def block(m, tag, items):
        indent, inner = m.group(1), m.group(1) + "  "
        return f"{indent}<{tag}>\n" + "".join(f"{inner}{item}\n" for item in items) + f"{indent}</{tag}>"

    categories = [f"<category>{escape(c)}</category>" for c in desktop_categories(source)]
    text = re.sub(r"(?m)^( *)<categories>@Categories@</categories>$", lambda m: block(m, "categories", categories),
                  text)
    keywords = []
    for lang in langs:
        attr = "" if lang is langs[0] else f' xml:lang="{lang["locale"]}"'
        keywords += [f"<keyword{attr}>{escape(k)}</keyword>" for k in lang["Keywords"].split(";") if k]
    text = re.sub(r"(?m)^( *)<keywords>@Keywords@</keywords>$", lambda m: block(m, "keywords", keywords), text)

    # AppStream takes screenshots only as web addresses: without one for docs/screenshots the page
    # goes without them, and a missing picture is an error either way.
    def shot(m):
        file = source / SCREENSHOTS / m.group(1)
        if not file.is_file():
            raise GenError(f"{template}: screenshot {m.group(1)} is not in {source / SCREENSHOTS}")
        return escape(screenshot_url.rstrip("/") + "/" + m.group(1)) if screenshot_url else m.group(0)

    text = re.sub(r"@shot:([\w.-]+)@", shot, text)
    if not screenshot_url:
        text = re.sub(r"(?s)\n *<screenshots>.*?</screenshots>", "", text)
    left = re.search(r"@[\w:.-]+@", text)
    if left:
        raise GenError(f"{template}: nothing fills {left.group(0)}")
    return text


def release_date(source, version):
    root = ET.parse(source / METAINFO_TEMPLATE).getroot()
    for release in root.iter("release"):
        if release.get("version") == version:
            return release.get("date")
    raise GenError(f"{source / METAINFO_TEMPLATE}: no <release version=\"{version}\">; add the release "
                   "(its date goes on the manual page)")


def man(source, version, kakera, datadir):
    run = subprocess.run([kakera, "--help-man"], capture_output=True, text=True)
    if run.returncode != 0 or not run.stdout.strip():
        raise GenError(f"{kakera} --help-man gave no option list (exit {run.returncode}): {run.stderr.strip()}")
    text = (source / MAN_TEMPLATE).read_text(encoding="utf-8")
    fills = {"@VERSION@": version, "@DATE@": release_date(source, version), "@DATADIR@": datadir,
             "@OPTIONS@": run.stdout.rstrip("\n")}
    for key, value in fills.items():
        if key not in text:
            raise GenError(f"{source / MAN_TEMPLATE}: no {key}")
        text = text.replace(key, value)
    return text


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("what", choices=["desktop", "metainfo", "man"])
    ap.add_argument("--source", type=Path, required=True, help="the source tree")
    ap.add_argument("--out", type=Path, required=True)
    ap.add_argument("--screenshot-url", default="", help="web address of docs/screenshots")
    ap.add_argument("--version", help="the project's version (man)")
    ap.add_argument("--kakera", help="the built game (man)")
    ap.add_argument("--datadir", help="where the game's data is installed (man)")
    a = ap.parse_args(argv)
    try:
        if a.what == "desktop":
            text = desktop(a.source, languages(a.source))
        elif a.what == "metainfo":
            text = metainfo(a.source, languages(a.source), a.screenshot_url)
        else:
            if not a.version or not a.kakera or not a.datadir:
                raise GenError("man needs --version, --kakera and --datadir")
            text = man(a.source, a.version, a.kakera, a.datadir)
    except (GenError, OSError, json.JSONDecodeError, ET.ParseError) as e:
        print(f"gen.py {a.what}: {e}", file=sys.stderr)
        return 1
    a.out.parent.mkdir(parents=True, exist_ok=True)
    a.out.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
