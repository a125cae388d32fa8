#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (tests/fuzz/corpus/<target>/): a few
small valid files of each kind and a few damaged ones, each named for what it
is. Run from anywhere; the committed files are this script's output."""
import json
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(ROOT, "..", "..", "assets")


def write(target, name, data):
    folder = os.path.join(ROOT, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def prefs():
    good = {"format": "islefall-prefs", "version": 1, "values": {
        "LEVEL1": {"int": 3}, "Tops1": {"int": 12}, "QV_GAMES_STARTED1": {"int": 40},
        "volume": {"float": 0.75}, "odd": {"float": "nan"}, "name": {"string": "Camille \u00e9"}}}
    text = json.dumps(good, indent=1, sort_keys=True)
    write("prefs", "valid.json", text)
    write("prefs", "empty-values.json", '{"format":"islefall-prefs","version":1,"values":{}}')
    write("prefs", "truncated.json", text[: len(text) // 2])
    write("prefs", "number-past-double", "1e309")
    write("prefs", "float-past-double.json",
          '{"format":"islefall-prefs","version":1,"values":{"v":{"float":1e400},"LEVEL1":{"int":-1e999}}}')
    write("prefs", "bad-entries.json",
          '{"format":"islefall-prefs","version":1,"values":{"a":{"int":"3"},"b":{"int":4294967296},'
          '"c":{"int":1,"float":2.0},"d":[],"e":{"string":7}}}')
    write("prefs", "wrong-format.json", '{"format":"other","version":99,"values":{"LEVEL1":{"int":3}}}')
    write("prefs", "not-utf8.json", b'{"format":"islefall-prefs","version":1,"values":{"\xff":{"string":"\xc3"}}}')


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, colour_type, depth, rows, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def images():
    rgba = png(2, 2, 6, 8, b"\0" + b"\xff\0\0\xff" * 2 + b"\0" + b"\0\0\xff\x80" * 2)
    write("png", "rgba-2x2.png", rgba)
    write("png", "grey16-3x1.png", png(3, 1, 0, 16, b"\0\x00\x00\x80\x00\xff\xff"))
    write("png", "palette-2x1.png", png(2, 1, 3, 8, b"\0\x00\x01", chunk(b"PLTE", b"\xff\0\0\0\xff\0")))
    write("png", "truncated.png", rgba[: len(rgba) - 20])
    empty_idat = chunk(b"IDAT", b"")
    write("png", "empty-idat-first.png", rgba[:33] + empty_idat + rgba[33:])
    write("png", "huge-size.png", png(0x7FFFFFFF, 0x7FFFFFFF, 6, 8, b"\0"))
    # What fuzzing found: an empty data chunk cut before its CRC, and a chunk
    # claiming 2 GB in a file of a hundred bytes.
    write("png", "empty-idat-cut.png", rgba[:33] + b"\0\0\0\0IDAT\x35\xaf\x89")
    write("png", "chunk-longer-than-file.png", rgba[:33] + b"\x7f\xff\xff\xffIDAT" + rgba[41:])
    with open(os.path.join(ASSETS, "Flags", "IT.png"), "rb") as f:
        write("png", "flag.png", f.read())


def wav_file(fmt, data, fact=None):
    body = b"WAVE" + chunk_le(b"fmt ", fmt)
    if fact is not None:
        body += chunk_le(b"fact", struct.pack("<I", fact))
    body += chunk_le(b"data", data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def chunk_le(kind, body):
    padded = body + (b"\0" if len(body) % 2 else b"")
    return kind + struct.pack("<I", len(body)) + padded


def sounds():
    pcm16 = wav_file(struct.pack("<HHIIHH", 1, 2, 22050, 22050 * 4, 4, 16), struct.pack("<8h", 0, 1, -1, 32767, -32768, 5, 6, 7))
    write("wav", "pcm16-stereo.wav", pcm16)
    write("wav", "pcm8-mono.wav", wav_file(struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8), bytes(range(0, 256, 16))))
    # Two mono IMA ADPCM blocks of 12 bytes (4 header, 16 samples), the last cut short.
    ima_fmt = struct.pack("<HHIIHHHH", 0x11, 1, 22050, 11025, 12, 4, 2, 17)
    blocks = struct.pack("<hBB", 100, 10, 0) + bytes([0x17, 0x7f, 0x88, 0x0f, 0xf0, 0x31, 0x44, 0x9a]) + \
             struct.pack("<hBB", -200, 88, 0) + bytes([0xff, 0x00])
    write("wav", "ima-adpcm.wav", wav_file(ima_fmt, blocks, fact=21))
    write("wav", "ima-bad-index.wav", wav_file(ima_fmt, struct.pack("<hBB", 0, 99, 0) + b"\x11" * 8))
    ext = struct.pack("<HHIIHHHHI", 0xFFFE, 1, 44100, 88200, 2, 16, 22, 16, 4) + \
          struct.pack("<H", 1) + bytes([0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])
    write("wav", "extensible.wav", wav_file(ext, struct.pack("<4h", 1, 2, 3, 4)))
    write("wav", "truncated.wav", pcm16[:40])
    write("wav", "data-size-too-big.wav", pcm16[:40] + struct.pack("<I", 0xFFFFFFF0) + pcm16[44:])
    with open(os.path.join(ROOT, "..", "fixtures", "sounds", "Footstep_Stone1.wav"), "rb") as f:
        write("wav", "footstep.wav", f.read())


def templates():
    with open(os.path.join(ASSETS, "Blocks", "Dirt.json")) as f:
        write("template", "block.json", f.read())
    small_map = {"object": {"name": "Map9", "components": [{"type": "Map", "spawnContainer": {"ref": "Spawns"}}],
                 "children": [
                     {"name": "Ground", "children": [{"name": "Main", "generate": {
                         "type": "BlockLayers", "palette": {"D": "Blocks/Dirt", "G": "Blocks/Grass"},
                         "origin": [-1, -2.5, -1], "layers": [["DD", "D "], ["GG", " G"]]}}]},
                     {"name": "Spawns", "children": [{"name": "S0", "position": [0, 0.5, 0]},
                                                     {"name": "S1", "position": [1, 0.5, 0], "rotation": [0, 180, 0]}]},
                     {"name": "Tree", "instance": "Props/Anvil", "position": [2, 0, 2]}]}}
    write("template", "small-map.json", json.dumps(small_map, indent=1))
    write("template", "broken.json", '{"object": {"name": "X", "children": [')
    write("template", "unknown-type.json", '{"object": {"components": [{"type": "NoSuchThing"}]}}')
    write("template", "origin-past-int.json", json.dumps({"object": {"generate": {
        "type": "BlockLayers", "palette": {"D": "Blocks/Dirt"}, "origin": [1e40, 0, 0], "layers": [["D"]]}}}))
    write("template", "dangling-ref.json",
          '{"object": {"components": [{"type": "Map", "spawnContainer": {"ref": "Nowhere"}}]}}')
    deep = '{"object": ' + '{"children": [' * 80 + '{}' + ']}' * 80 + '}'
    write("template", "too-deep.json", deep)


if __name__ == "__main__":
    prefs()
    images()
    sounds()
    templates()
