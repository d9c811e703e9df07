/*
 * Posts a record set's row; when the connection is lost, asks, reconnects and posts again with the
 * kept input. This repeats until the row is stored or the user cancels.
 */
#include "SaveAgain.h"
#include "ConnectionLoss.h"
#include "DataSet.h"
#include "DbError.h"
#include "Dialogs.h"
#include "KeptInput.h"
#include "Reconnect.h"

namespace {

// True when stored; false when the connection broke again.
bool postUnlessConnectionLost(TDataSet &dataSet)
{
    try {
        dataSet.post();
        return true;
    } catch (const EDatabaseError &e) {
        // Only connection losses are swallowed; any other database error leaves this function
        // unchanged.
        if (!isConnectionLoss(e.engineCodes()))
            throw;
        return false;
    }
}

bool userWantsToSaveAgain()
{
    const QString question = connectionLossText() +
                             QStringLiteral("\n\n„Erneut speichern“ verbindet neu mit derselben Anmeldung "
                                            "und speichert die Eingaben.");
    return dialogs().ask(question, IDialogs::Buttons::SaveAgainCancel, QStringLiteral("Verbindung unterbrochen")) ==
           IDialogs::Answer::SaveAgain;
}

} // namespace

void postOfferingSaveAgain(TDataSet &dataSet)
{
    // updateRecord moves pending editor content into the row first; a record set neither inserting
    // nor editing has nothing to post.
    dataSet.updateRecord();
    if (!dataSet.editing())
        return;
    // Kept before the first post, because a reconnect closes the record set and discards its typed
    // values.
    const KeptInput typed(dataSet);
    if (postUnlessConnectionLost(dataSet))
        return;
    while (userWantsToSaveAgain()) {
        // A server still away leaves the record set as it is.
        if (!serverAnswers() || !reconnectKeepingChoice())
            continue;
        if (typed.storedAlready())
            return;
        typed.restore();
        if (postUnlessConnectionLost(dataSet))
            return;
    }
    // Reached only when the user cancels.
    abortSilently();
}
