package vantor.android.messaging;

import vantor.emulator.Command;
import vantor.emulator.MessageService;

public final class UnsubscribeChannelCommand extends Command<UnsubscribeChannelCommand> {
    private final Channel channel;

    public UnsubscribeChannelCommand(Channel channel) {
        this.channel = channel;
    }

    public Channel getChannel() { return channel; }

    @Override
    public void validate() {
        MessageService.get().checkChannel(channel);
    }

    @Override
    public void execute() {
        MessageService.get().subscribe(this, channel, false);
    }
}
