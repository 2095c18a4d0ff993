package vantor.android.messaging;

import java.util.Map;

public final class CustomRequestMessages {
    private CustomRequestMessages() {}

    public static FindCustomRequestMessagesCommand find() {
        return new FindCustomRequestMessagesCommand();
    }

    public static SendCustomRequestMessageCommand send(SendableAddress target, Map<String, Object> body) {
        return new SendCustomRequestMessageCommand(target, body);
    }
}
