package vantor.android.messaging;

import java.util.Map;

public final class SendCustomResponseMessageCommand extends SendMessageCommand<SendCustomResponseMessageCommand, CustomResponseMessage> {
    public SendCustomResponseMessageCommand(SendableAddress target, Map<String, Object> body) {
        super("customResponse", target, null, body);
    }
}
