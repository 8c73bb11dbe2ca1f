#include "framework/DocumentAccessor.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileLoader.h"
#include "engine/Log.h"

namespace VantorFramework {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

/// The file's bytes; read errors (a directory, an I/O error) throw std::runtime_error naming it.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    try {
        in.exceptions(std::ios::badbit);
        // Read through the stream itself (not rdbuf insertion, which swallows read errors).
        std::string text;
        char chunk[16 * 1024];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (std::string_view(text).starts_with(UTF8_BOM)) text.erase(0, UTF8_BOM.size());
        return text;
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read " + path + ": " + e.what());
    }
}

/// Lines ended by LF, CR LF or a lone CR; a last line without an end counts too.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

/// Lines split at CR LF pairs only (a bare LF stays inside its line).
std::vector<std::string> SplitAtCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

/// Every field, empty ones included ("a==b" gives "a", "", "b").
std::vector<std::string> SplitFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(separator, start);
        if (end == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

char SeparatorOf(const std::string& identifier) {
    if (identifier.empty()) throw std::invalid_argument("DocumentAccessor: the identifier (field separator) is empty");
    return identifier[0];
}

bool ExistsAsFile(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec) && !fs::is_directory(path, ec);
}

void RemoveIfPresent(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) throw std::runtime_error("cannot delete " + path + ": " + ec.message());
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Streaming assets

Routine DocumentAccessor::LoadStreamingAsset(std::string filePath, std::function<void(const std::string&)> callBack) {
    // 1. Start the load and wait: the loader reads on its worker and publishes in a later frame.
    std::shared_ptr<FileRequest> request = Engine::Current().Files().Load(filePath);
    // A named wait: g++ 12 destroys a temporary holding a std::function twice inside co_await.
    WaitUntil loaded{[request] { return request->done; }};
    co_await std::move(loaded);
    // 2. Fail with the loader's reason, or hand the text over, then yield once more.
    if (request->HasError()) throw std::runtime_error("streaming asset load failed: " + request->error + " [" + filePath + "]");
    if (callBack) callBack(request->text);
    co_await NextFrame{};
    // 3. The request (and the text it holds) is released with this frame.
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Tables

DocumentAccessor::Table DocumentAccessor::OpenText(const std::string& path, bool isContent, const std::string& identifier) {
    char separator = SeparatorOf(identifier);
    Table table;
    if (isContent) {
        for (const std::string& line : SplitAtCrLf(path)) {
            if (line.empty()) continue;
            auto row = SplitFields(line, separator);
            std::string key = row[0];
            table.Set(key, std::move(row));
        }
        return table;
    }
    const RowCondition& condition = ReadTextAdditionalCondition();
    for (const std::string& line : SplitLines(ReadAll(path))) {
        if (line.empty()) continue;
        auto row = SplitFields(line, separator);
        std::string key = row[0];
        if (!table.Contains(key)) table.Add(key, std::move(row));
        else if (!condition || condition(row, table)) table.At(key) = std::move(row);
    }
    return table;
}

void DocumentAccessor::SaveText(const Table& targetList, const std::string& dataPath, const std::optional<std::string>& append,
                                const std::string& identifier) {
    RemoveIfPresent(dataPath);
    std::string sb;
    if (append) {
        sb += *append;
        sb += '\n';
    }
    for (const auto& [key, row] : targetList) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) sb += identifier;
            sb += row[i];
        }
        sb += '\n';
    }
    WriteFile(sb, dataPath);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Text and bytes

void DocumentAccessor::WriteFile(const std::string& sb, const std::string& targetPath) {
    std::lock_guard lock(_lock);
    std::ofstream out(targetPath, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + targetPath + ": " + std::strerror(errno));
    out << sb << '\n';
    out.close();
    if (!out) throw std::runtime_error("writing " + targetPath + " failed");
}

std::optional<std::string> DocumentAccessor::ReadFile(const std::string& targetPath) {
    if (!ExistsAsFile(targetPath)) {
        Log::Info("文件不存在:" + targetPath);
        return std::string();
    }
    RuntimePlatform platform = Application::Platform();
    if (platform == RuntimePlatform::Android || platform == RuntimePlatform::WindowsEditor) {
        try {
            return ReadAll(targetPath);
        } catch (const std::exception& e) {
            Log::Error("File.ReadAllText error " + targetPath + "  " + e.what());
            return std::nullopt;
        }
    }
    try {
        std::string sb;
        for (const std::string& line : SplitLines(ReadAll(targetPath))) {
            sb += line;
            sb += '\n';
        }
        return sb;
    } catch (const std::exception&) {
        return std::string();
    }
}

void DocumentAccessor::SaveAsset2LocalFile(const std::string& dataPath, std::span<const std::uint8_t> info, int length) {
    // Checked before anything is deleted, so a bad length leaves the old file in place.
    if (length < 0 || static_cast<std::size_t>(length) > info.size())
        throw std::out_of_range("SaveAsset2LocalFile: length " + std::to_string(length) + " is outside the buffer of " +
                                std::to_string(info.size()) + " bytes (" + dataPath + ")");
    RemoveIfPresent(dataPath);
    std::ofstream out(dataPath, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + dataPath + ": " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(info.data()), length);
    out.flush();
    out.close();
    if (!out) throw std::runtime_error("writing " + dataPath + " failed");
}

}  // namespace VantorFramework
