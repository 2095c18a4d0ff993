package vantor.android.messaging;

import java.util.Map;

public final class SendCustomRequestMessageCommand extends SendMessageCommand<SendCustomRequestMessageCommand, CustomRequestMessage> {
    public SendCustomRequestMessageCommand(SendableAddress target, Map<String, Object> body) {
        super("customRequest", target, null, body);
    }
}
