#pragma once

// Golden files of a diagram: its drawing text, compared byte for byte except
// for the order of each wire's solder dots (a set the writer walks in its
// own order), and its shape-style map, a JSON object of shape id to style id.

#include "common/KvTestUtil.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvtest {

// A golden file may end with a line break. The drawing text with the ids after the first of every
// wire's "shapeID" array sorted; the wires are the text's last array, so everything behind its key
// is a wire.
inline std::string withSortedWireDots(const std::string &json)
{
    const std::string wiresKey = "\"wires\":[";
    const std::string idsKey = "\"shapeID\":[";
    std::size_t at = json.find(wiresKey);
    if (at == std::string::npos)
        return json;
    std::string out = json.substr(0, at);
    std::size_t pos = at;
    while (true) {
        const std::size_t ids = json.find(idsKey, pos);
        if (ids == std::string::npos)
            break;
        const std::size_t open = ids + idsKey.size();
        const std::size_t close = json.find(']', open);
        if (close == std::string::npos)
            break;
        out += json.substr(pos, open - pos);
        std::vector<std::string> items;
        std::size_t start = open;
        while (start < close) {
            std::size_t comma = json.find(',', start);
            if (comma == std::string::npos || comma > close)
                comma = close;
            items.push_back(json.substr(start, comma - start));
            start = comma + 1;
        }
        if (items.size() > 1)
            std::sort(items.begin() + 1, items.end());
        for (std::size_t i = 0; i < items.size(); ++i)
            out += (i ? "," : "") + items[i];
        pos = close;
    }
    return out + json.substr(pos);
}

inline void expectSameDrawingJson(const std::string &actual, const QByteArray &golden)
{
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(withSortedWireDots(actual), withSortedWireDots(golden.trimmed().toStdString()));
}

inline std::map<std::string, std::string>
sortedShapeStyles(const std::unordered_map<std::string, std::string> &styles)
{
    return { styles.begin(), styles.end() };
}

inline std::map<std::string, std::string> readShapeStyles(const QString &path)
{
    std::map<std::string, std::string> styles;
    const QJsonDocument document = QJsonDocument::fromJson(readAll(path));
    EXPECT_TRUE(document.isObject()) << path.toStdString();
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        EXPECT_TRUE(it.value().isString()) << it.key().toStdString();
        styles[it.key().toStdString()] = it.value().toString().toStdString();
    }
    return styles;
}

} // namespace kvtest
