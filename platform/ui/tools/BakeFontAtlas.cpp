// tintrail_font_baker: bakes TrueType files into C++ source for the UI library, so the
// atlases, glyph tables and kerning of the game's fonts are part of the program.
//
// usage: tintrail_font_baker OUT.cpp [FONT.ttf ...]      (no font: a library without any)

#include <stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/FontBake.h"

namespace {

using namespace platform::font_bake;

// Coverage written run-length coded: a 0 is followed by how many zeros (1..255) it stands
// for; any other byte stands for itself. Most of the atlas is empty.
std::vector<unsigned char> RunLengths(const std::vector<std::uint8_t>& alpha) {
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i < alpha.size();) {
    if (alpha[i] != 0) {
      out.push_back(alpha[i++]);
      continue;
    }
    std::size_t run = 0;
    while (i < alpha.size() && alpha[i] == 0 && run < 255) {
      ++run;
      ++i;
    }
    out.push_back(0);
    out.push_back(static_cast<unsigned char>(run));
  }
  return out;
}

const char* kLookup = R"(
struct BuiltInFont {
  const char* path;
  float ascent, descent, lineGap, emScale;
  bool complete;
  const BakedGlyph* glyphs;
  const KernPair* kerning;
  std::size_t kerningCount;
  const unsigned char* alpha;  // run-length coded: a 0 is followed by how many zeros it stands for
  std::size_t alphaSize;
};

}  // namespace

bool BuiltIn(std::string_view path, BakedFont& font, std::vector<KernPair>& kerning) {
  for (const BuiltInFont& f : kFonts) {
    if (f.path == nullptr || path != f.path) continue;
    font.ascent = f.ascent;
    font.descent = f.descent;
    font.lineGap = f.lineGap;
    font.emScale = f.emScale;
    font.complete = f.complete;
    font.glyphs.assign(f.glyphs, f.glyphs + kGlyphCount);
    font.alpha.assign(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);
    std::size_t at = 0;
    for (std::size_t i = 0; i < f.alphaSize && at < font.alpha.size(); ++i) {
      if (f.alpha[i] != 0) {
        font.alpha[at++] = f.alpha[i];
      } else if (i + 1 < f.alphaSize) {
        at += f.alpha[++i];
      }
    }
    kerning.assign(f.kerning, f.kerning + f.kerningCount);
    return true;
  }
  return false;
}

std::vector<std::string> BuiltInPaths() {
  std::vector<std::string> paths;
  for (const BuiltInFont& f : kFonts)
    if (f.path) paths.emplace_back(f.path);
  return paths;
}
)";

// The source of one baked font's tables, in namespace `name`.
bool BakeOne(const std::string& fontPath, const std::string& name, std::string& source, std::string& entry) {
  std::ifstream in(fontPath, std::ios::binary);
  const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  BakedFont font;
  std::string error;
  if (ttf.empty() || !Bake(ttf, info, font, error)) {
    std::fprintf(stderr, "tintrail_font_baker: %s %s\n", fontPath.c_str(), ttf.empty() ? "cannot be read" : error.c_str());
    return false;
  }
  const std::vector<KernPair> kerning = KerningTable(info, font);
  char line[512];
  source += "// " + fontPath + "\nnamespace " + name + " {\n\n";
  source += "const BakedGlyph kGlyphs[kGlyphCount] = {\n";
  for (const BakedGlyph& g : font.glyphs) {
    std::snprintf(line, sizeof line, "    {%u, %u, %u, %u, %a, %a, %a, %a, %a, %d},\n", g.x0, g.y0, g.x1, g.y1,
                  static_cast<double>(g.xoff), static_cast<double>(g.yoff), static_cast<double>(g.xoff2),
                  static_cast<double>(g.yoff2), static_cast<double>(g.xadvance), g.index);
    source += line;
  }
  source += "};\n\n";
  std::snprintf(line, sizeof line, "constexpr std::size_t kKerningCount = %zu;\n", kerning.size());
  source += line;
  source += "const KernPair kKerning[kKerningCount + 1] = {\n";
  for (const KernPair& k : kerning) {
    std::snprintf(line, sizeof line, "    {%u, %u, %d},\n", k.first, k.second, k.adjust);
    source += line;
  }
  source += "    {0, 0, 0}};\n\n";
  source += "const unsigned char kAlpha[] = {\n";
  const std::vector<unsigned char> runs = RunLengths(font.alpha);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::snprintf(line, sizeof line, "%s%u,%s", i % 24 == 0 ? "    " : "", runs[i], i % 24 == 23 ? "\n" : "");
    source += line;
  }
  source += "};\n\n}  // namespace " + name + "\n\n";
  std::snprintf(line, sizeof line, "    {\"%s\", %a, %a, %a, %a, %s, %s::kGlyphs, %s::kKerning, %s::kKerningCount, %s::kAlpha, sizeof %s::kAlpha},\n",
                fontPath.c_str(), static_cast<double>(font.ascent), static_cast<double>(font.descent),
                static_cast<double>(font.lineGap), static_cast<double>(font.emScale), font.complete ? "true" : "false",
                name.c_str(), name.c_str(), name.c_str(), name.c_str(), name.c_str());
  entry = line;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tintrail_font_baker OUT.cpp [FONT.ttf ...]\n");
    return 2;
  }
  std::string source = "// Generated by tintrail_font_baker. Do not edit.\n\n"
                       "#include \"platform/ui/FontBake.h\"\n\nnamespace platform::font_bake {\nnamespace {\n\n"
                       "// The atlas coverage of each font is run-length coded: a 0 is followed by the number of\n"
                       "// zeros (1 to 255) it stands for.\n\n";
  std::string entries;
  for (int i = 2; i < argc; ++i) {
    std::string entry;
    if (!BakeOne(argv[i], "font" + std::to_string(i - 2), source, entry)) return 1;
    entries += entry;
  }
  std::string lookup = kLookup;
  const std::string table = "const BuiltInFont kFonts[] = {\n" + entries +
                            "    {nullptr, 0, 0, 0, 0, false, nullptr, nullptr, 0, nullptr, 0}};\n";
  // The table follows the struct it is made of.
  const std::size_t close = lookup.find("};\n") + 3;
  source += lookup.substr(0, close) + "\n" + table + lookup.substr(close);
  source += "\n}  // namespace platform::font_bake\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << source;
  if (!out) {
    std::fprintf(stderr, "tintrail_font_baker: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
