#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tonvik::test
{
/** While one lives, every connection opened sees a temporary view "clips" in front of the
    table, whose rows pass through an SQL function that counts them and, while `slow` is set,
    takes 5 ms for each: a long query that another thread can interrupt. */
struct SlowClips
{
    inline static std::atomic<bool> slow { true };
    inline static std::atomic<int> rows { 0 };

    SlowClips()
    {
        slow = true;
        rows = 0;
        sqlite3_auto_extension (reinterpret_cast<void (*)()> (install));
    }

    ~SlowClips()
    {
        sqlite3_cancel_auto_extension (reinterpret_cast<void (*)()> (install));
        slow = false;
    }

    /** Waits up to 5 s for the view to have handed out `count` rows. */
    static bool waitForRows (int count = 3)
    {
        for (int i = 0; i < 500 && rows < count; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        return rows >= count;
    }

private:
    static void slowly (sqlite3_context* context, int, sqlite3_value**)
    {
        ++rows;
        if (slow)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        sqlite3_result_int (context, 1);
    }

    static int install (sqlite3* db, char**, const struct sqlite3_api_routines*)
    {
        sqlite3_create_function (db, "slowly", 0, SQLITE_UTF8, nullptr, slowly, nullptr, nullptr);
        // Set before the view: the library connection sets it too, and a change would drop the view.
        return sqlite3_exec (db, "PRAGMA temp_store=MEMORY; CREATE TEMP VIEW clips AS SELECT * FROM main.clips WHERE slowly()",
                             nullptr, nullptr, nullptr);
    }
};
} // namespace tonvik::test
