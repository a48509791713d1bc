// One SQLite connection in write-ahead-log mode, and its prepared statements: the shared query
// texts (StoreQueries.h) bound by their $N names. Errors throw StoreError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace scored {

class SqliteConnection {
 public:
  // Opens (or makes) the file and its schema.
  explicit SqliteConnection(const std::filesystem::path& file);

  void Execute(const char* sql);
  int changes() const;
  [[noreturn]] void Fail(const char* what) const;

  class Statement {
   public:
    Statement(SqliteConnection& connection, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds $1, $2, ... in order; numbers go as integers so the columns keep their affinity.
    template <typename... Values>
    Statement& Bind(const Values&... values) {
      Clear();
      int index = 0;
      (BindOne(++index, values), ...);
      return *this;
    }
    // True while a row is there to read; Reset when done reading.
    bool Step();
    void Run() {
      Step();
      Reset();
    }
    void Reset();
    std::string Text(int column) const;
    int64_t Integer(int column) const;

   private:
    void Clear();
    int Index(int n);
    void BindOne(int n, std::string_view text);
    void BindOne(int n, int64_t value);
    void BindOne(int n, int value) { BindOne(n, static_cast<int64_t>(value)); }
    void BindOne(int n, const std::string& text) { BindOne(n, std::string_view(text)); }
    void BindOne(int n, const char* text) { BindOne(n, std::string_view(text)); }

    SqliteConnection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
  };

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace scored
