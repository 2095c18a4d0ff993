package vantor.android.messaging;

import java.util.Map;

public final class CustomResponseMessages {
    private CustomResponseMessages() {}

    public static FindCustomResponseMessagesCommand find() {
        return new FindCustomResponseMessagesCommand();
    }

    public static SendCustomResponseMessageCommand send(SendableAddress target, Map<String, Object> body) {
        return new SendCustomResponseMessageCommand(target, body);
    }
}
