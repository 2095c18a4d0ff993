package vantor.android.messaging;

import vantor.android.Command;
import vantor.android.service.Services;

/** Finds every channel the service knows. */
public final class FindChannelsCommand extends Command<FindChannelsCommand> {
    @Override
    public void execute() {
        Services.execute(this);
    }
}
