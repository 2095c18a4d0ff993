package vantor.android.messaging;

import java.util.Map;

public final class SendCustomMessageCommand extends SendMessageCommand<SendCustomMessageCommand, CustomMessage> {
    public SendCustomMessageCommand(SendableAddress target, Map<String, Object> body) {
        super("custom", target, null, body);
    }
}
