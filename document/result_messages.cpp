/*
 * Turns a result into message boxes, setting each problem's detail before showing the message it
 * belongs to.
 */
#include "document/result_messages.h"

#include "platform/message_box.h"

void ShowProblems(const installation::Result& result) {
    for (const installation::Problem& problem : result.problems) {
        if (!problem.detail.empty())
            SetMessageDetail(problem.detail);
        ShowMessage(problem.message, MessageIcon::Error, MessageButtons::Ok);
    }
}
