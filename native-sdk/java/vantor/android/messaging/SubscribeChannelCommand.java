package vantor.android.messaging;

import vantor.emulator.Command;
import vantor.emulator.MessageService;

public final class SubscribeChannelCommand extends Command<SubscribeChannelCommand> {
    private final Channel channel;

    public SubscribeChannelCommand(Channel channel) {
        this.channel = channel;
    }

    public Channel getChannel() { return channel; }

    @Override
    public void validate() {
        MessageService.get().checkChannel(channel);
    }

    @Override
    public void execute() {
        MessageService.get().subscribe(this, channel, true);
    }
}
