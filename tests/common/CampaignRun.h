#pragma once
// Playing level templates through the whole game: an assets folder that links to the real one
// except for the level list, and the report lines of the scripted player.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Engine::Testing {

// Links every entry of the real assets folder into `root`, except the level list, which names
// only `templates`.
inline void MakeCampaign(const std::filesystem::path& root, const std::vector<std::string>& templates) {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(SCRUBIN_SOURCE_DIR) / "assets";
  fs::create_directories(root / "levels");
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(real / "levels"))
    if (entry.path().filename() != "Levels.json")
      fs::create_symlink(entry.path(), root / "levels" / entry.path().filename());
  std::ofstream list(root / "levels" / "Levels.json");
  list << R"({"type": "Levels", "Patiens": [)";
  for (std::size_t i = 0; i < templates.size(); ++i) list << (i > 0 ? ", " : "") << '"' << templates[i] << '"';
  list << "]}\n";
}

// The non-empty lines of the scripted player's output, a level line cut to "level N completed".
inline std::vector<std::string> ReportLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.rfind("level ", 0) == 0) line = line.substr(0, line.find(':'));
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace Engine::Testing
