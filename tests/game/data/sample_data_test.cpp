// The career files of the shipped sample data folder, read by python3 from their format
// descriptions alone: the default car's pack (directory, information block, texts) and
// the cup and event tables.
#include <gtest/gtest.h>

#include <string>

#include "support/TempDataFolder.h"

using namespace kestrtest;

// None of the game's readers take part, so a mistake in them cannot hide one in the shipped files.
TEST(SampleData, Python3ReadsTheCarPackAndTheCareerTables) {
  // The script joins file names straight onto this path, so the closing slash has to stay.
  const std::string data = KESTR_BINARY_DIR "/data/";
  TempDataFolder folder;
  // start(i) adds the directory's size to entry i's offset: with n = 5 the data begins at 2 + 6 *
  // 5 = 32. The + 1 steps over a block's first byte, which in the attribute and torque blocks is
  // the number of ints: 134 attributes, and (7200 + 200 - 1000) // 100 + 1 = 65 torque values for
  // the car, 45 for the traffic file. A text's length leaves out its closing zero, so Tesla takes
  // 4 + 5 + 1 = 10 bytes, while an empty text is its length alone.
  folder.write("check.py",
               "import struct, sys\n"
               "d = sys.argv[1]\n"
               "pack = open(d + 'Tesla_Roadster_2010.car', 'rb').read()\n"
               "n = struct.unpack_from('<H', pack, 0)[0]\n"
               "start = lambda i: 2 + 6 * n + struct.unpack_from('<I', pack, 2 + 6 * i)[0]\n"
               "info = struct.unpack_from('<92i', pack, start(0) + 1)\n"
               "pos = start(4) + 4\n"
               "texts = []\n"
               "for t in range(20):\n"
               "    if pos + 4 > len(pack): break\n"
               "    length = struct.unpack_from('<i', pack, pos)[0]\n"
               "    pos += 4\n"
               "    texts.append(pack[pos:pos + length].decode() if length else '')\n"
               "    pos += length + 1 if length else 0\n"
               "phys = lambda p, i: struct.unpack_from('<%di' % p[start(i)], p, start(i) + 1)\n"
               "attributes, torque = phys(pack, 1), phys(pack, 2)\n"
               "hatch = open(d + 'hatch.traffic', 'rb').read()\n"
               "tn = struct.unpack_from('<H', hatch, 0)[0]\n"
               "tstart = lambda i: 2 + 6 * tn + struct.unpack_from('<I', hatch, 2 + 6 * i)[0]\n"
               "tattributes = struct.unpack_from('<%di' % hatch[tstart(0)], hatch, tstart(0) + 1)\n"
               "ttorque = struct.unpack_from('<%di' % hatch[tstart(1)], hatch, tstart(1) + 1)\n"
               "cars = (len(attributes) == 134 and attributes[8] == 1320 and attributes[84] == 7200\n"
               "        and len(torque) == (7200 + 200 - 1000) // 100 + 1 and tn == 3\n"
               "        and len(tattributes) == 134 and tattributes[8] == 1650 and tattributes[84] == 5200\n"
               "        and len(ttorque) == (5200 + 200 - 1000) // 100 + 1)\n"
               "cups = open(d + 'file01c.bin', 'rb').read()\n"
               "events = open(d + 'file01e.bin', 'rb').read()\n"
               "m = struct.unpack_from('<i', cups, 0)[0]\n"
               "first = struct.unpack_from('<6i', cups, 4)\n"
               "e = struct.unpack_from('<13i', events, 0)\n"
               "ok = (cars and n == 5 and info[0] == 42 and info[14] == 3 and texts[2:4] == ['Tesla', 'Roadster']\n"
               "      and m == 2 and first == (0, 2, 0x60120, 0, 3, 0)\n"
               "      and e[0] == 6 and e[8] == 1 and e[9] == 5 and e[10:13] == (2, 1, 20))\n"
               "print(n, info[0], info[14], texts[2:4], m, first, e)\n"
               "sys.exit(0 if ok else 1)\n");
  // Also fails when python3 stops with an error, as on a missing file or one too short to unpack.
  // On a wrong value the script prints what it read before it exits with 1.
  EXPECT_EQ(runCommand("cd " + folder.path() + " && python3 " + folder.file("check.py") + " " + data), 0);
}
