// screenshot-check: asserts that a screenshot of the desktop game shows a scene and not a blank window.
// Usage: screenshot-check FILE [--min-colours N] [--sky] [--min-brightness F] [--text X,Y,W,H]...
//        [--colour X,Y,W,H,R,G,B,TOL]...
// Regions are in pixels of the picture, origin top-left. Prints what it measured; exits 1 on a failed check.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/Screenshot.h"

namespace {

struct Region {
  int x = 0, y = 0, w = 0, h = 0;
};

bool ParseNumbers(const std::string& text, std::vector<int>& out, std::size_t count) {
  std::stringstream in(text);
  std::string part;
  out.clear();
  while (std::getline(in, part, ',')) {
    try {
      out.push_back(std::stoi(part));
    } catch (...) {
      return false;
    }
  }
  return out.size() == count;
}

float Luma(const std::uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

bool Inside(const desktop::Picture& picture, const Region& r) {
  return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= picture.width && r.y + r.h <= picture.height;
}

/// Mean colour of rows [y0, y1).
void MeanRows(const desktop::Picture& picture, int y0, int y1, double mean[3]) {
  mean[0] = mean[1] = mean[2] = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < picture.width; ++x)
      for (int c = 0; c < 3; ++c) mean[c] += picture.At(x, y)[c];
  const double n = static_cast<double>(y1 - y0) * picture.width;
  for (int c = 0; c < 3; ++c) mean[c] /= n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: screenshot-check FILE [--min-colours N] [--sky] [--min-brightness F] [--text X,Y,W,H] "
                 "[--colour X,Y,W,H,R,G,B,TOL]\n");
    return 2;
  }
  desktop::Picture picture;
  std::string error;
  if (!desktop::LoadPng(argv[1], picture, error)) {
    std::fprintf(stderr, "screenshot-check: %s\n", error.c_str());
    return 2;
  }
  int failures = 0;
  auto report = [&](bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
  };

  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    std::vector<int> n;
    if (arg == "--min-colours") {
      ++i;
      const int wanted = std::stoi(value);
      // Colours counted at 5 bits per channel, so noise in the low bits does not count.
      std::set<int> colours;
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
          const std::uint8_t* p = picture.At(x, y);
          colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
      report(static_cast<int>(colours.size()) >= wanted,
             std::to_string(colours.size()) + " distinct colours (at least " + std::to_string(wanted) + ")");
    } else if (arg == "--sky") {
      // The top of the picture is sky: bluer than it is red, and bluer than the ground at the bottom.
      double sky[3], ground[3];
      MeanRows(picture, picture.height / 8, picture.height / 4, sky);
      MeanRows(picture, picture.height * 3 / 4, picture.height, ground);
      const double skyBlue = sky[2] / (sky[0] + sky[1] + sky[2] + 1);
      const double groundBlue = ground[2] / (ground[0] + ground[1] + ground[2] + 1);
      char line[200];
      std::snprintf(line, sizeof line, "sky above ground: sky rgb %.0f %.0f %.0f, ground rgb %.0f %.0f %.0f", sky[0],
                    sky[1], sky[2], ground[0], ground[1], ground[2]);
      report(sky[2] > sky[0] && skyBlue > groundBlue + 0.04, line);
    } else if (arg == "--min-brightness") {
      ++i;
      // Mean luma of the whole picture, 0 black .. 1 white: a night must stay readable.
      char* end = nullptr;
      const double floor = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !(floor >= 0 && floor <= 1))
        return std::fprintf(stderr, "--min-brightness takes a number from 0 to 1\n"), 2;
      double sum = 0;
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) sum += Luma(picture.At(x, y));
      const double mean = sum / (255.0 * picture.width * picture.height);
      char line[120];
      std::snprintf(line, sizeof line, "mean brightness %.3f (at least %.3f)", mean, floor);
      report(mean >= floor, line);
    } else if (arg == "--text") {
      ++i;
      if (!ParseNumbers(value, n, 4)) return std::fprintf(stderr, "--text takes X,Y,W,H\n"), 2;
      Region r{n[0], n[1], n[2], n[3]};
      if (!Inside(picture, r)) return std::fprintf(stderr, "--text region outside the picture\n"), 2;
      // Text: some bright glyph pixels over a darker, larger background.
      int bright = 0, total = 0;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x, ++total) bright += Luma(picture.At(x, y)) > 200;
      const double share = static_cast<double>(bright) / total;
      char line[160];
      std::snprintf(line, sizeof line, "text in %d,%d %dx%d: %.1f%% glyph pixels", r.x, r.y, r.w, r.h, share * 100);
      report(share > 0.01 && share < 0.6, line);
    } else if (arg == "--colour") {
      ++i;
      if (!ParseNumbers(value, n, 8)) return std::fprintf(stderr, "--colour takes X,Y,W,H,R,G,B,TOL\n"), 2;
      Region r{n[0], n[1], n[2], n[3]};
      if (!Inside(picture, r)) return std::fprintf(stderr, "--colour region outside the picture\n"), 2;
      int close = 0, total = 0;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x, ++total) {
          const std::uint8_t* p = picture.At(x, y);
          close += std::abs(p[0] - n[4]) <= n[7] && std::abs(p[1] - n[5]) <= n[7] && std::abs(p[2] - n[6]) <= n[7];
        }
      const double share = static_cast<double>(close) / total;
      char line[200];
      std::snprintf(line, sizeof line, "colour %d %d %d (within %d) in %d,%d %dx%d: %.0f%% of pixels", n[4], n[5], n[6],
                    n[7], r.x, r.y, r.w, r.h, share * 100);
      report(share >= 0.5, line);
    } else {
      std::fprintf(stderr, "screenshot-check: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  return failures ? 1 : 0;
}
