package vantor.android.messaging;

import vantor.emulator.Command;
import vantor.emulator.MessageService;

/** Finds every channel the service knows. */
public final class FindChannelsCommand extends Command<FindChannelsCommand> {
    @Override
    public void execute() {
        MessageService.get().findChannels(this);
    }
}
