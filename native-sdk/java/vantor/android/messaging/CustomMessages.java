package vantor.android.messaging;

import java.util.Map;

public final class CustomMessages {
    private CustomMessages() {}

    public static FindCustomMessagesCommand find() {
        return new FindCustomMessagesCommand();
    }

    public static SendCustomMessageCommand send(SendableAddress target, Map<String, Object> body) {
        return new SendCustomMessageCommand(target, body);
    }
}
