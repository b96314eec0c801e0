#pragma once
#include <QString>
#include <vector>

// One help topic; id -1 marks a heading that is listed but does not open.
struct QRVHelpTopic {
    int id = 0;
    QString titulo;
    QString texto;
    bool isFeatured = false;
    QString tags;
    std::vector<int> relatedIDs;
    int menuID = -1;
    int subMenuID = -1;
};
