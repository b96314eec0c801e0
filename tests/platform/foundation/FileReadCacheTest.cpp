#include "Platform/foundation/FileReadCache.h"

#include <gtest/gtest.h>

// What was kept is given back only for the same path and the very bytes it
// was made from: a change that leaves the size alone, one byte more or less,
// another path, nothing read.
TEST(FileReadCache, GivesWhatWasKeptOnlyForTheSameBytes)
{
    plat::FileReadCache<int> cache;
    const QByteArray kept = "<m><id>3</id><scale>1</scale></m>";
    cache.keep("/maps/mapa1.xml", kept, std::make_shared<const int>(7));
    struct Ask {
        const char* what;
        const char* path;
        QByteArray bytes;
        bool found;
    };
    const Ask asks[] = {
        {"the same bytes", "/maps/mapa1.xml", QByteArray(kept.constData(), kept.size()), true},
        {"one byte changed", "/maps/mapa1.xml", "<m><id>3</id><scale>2</scale></m>", false},
        {"a byte more", "/maps/mapa1.xml", kept + "\n", false},
        {"a byte less", "/maps/mapa1.xml", kept.chopped(1), false},
        {"nothing", "/maps/mapa1.xml", QByteArray(), false},
        {"another path", "/maps/mapa2.xml", kept, false},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.what);
        const auto value = cache.find(ask.path, ask.bytes);
        EXPECT_EQ(value != nullptr, ask.found);
        if (value)
            EXPECT_EQ(*value, 7);
    }
    // Kept again for new bytes, the old value is gone.
    cache.keep("/maps/mapa1.xml", "<m/>", std::make_shared<const int>(8));
    EXPECT_EQ(cache.find("/maps/mapa1.xml", kept), nullptr);
    EXPECT_EQ(*cache.find("/maps/mapa1.xml", "<m/>"), 8);
}

// Past its bound the cache forgets, and what it still gives is right.
TEST(FileReadCache, StaysWithinItsBound)
{
    plat::FileReadCache<int> cache(3);
    for (int i = 0; i < 10; ++i)
        cache.keep(QString("f%1").arg(i), QByteArray::number(i), std::make_shared<const int>(i));
    int found = 0;
    for (int i = 0; i < 10; ++i)
        if (const auto kept = cache.find(QString("f%1").arg(i), QByteArray::number(i))) {
            EXPECT_EQ(*kept, i);
            ++found;
        }
    EXPECT_GE(found, 1);
    EXPECT_LE(found, 3);
}
