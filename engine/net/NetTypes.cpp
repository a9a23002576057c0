// The legacy networking's value types under the engine's full names: the player, the
// message info and view identifier (their private fields are their stored data) and the
// enumerations of the connection messages.

#include <string>
#include <string_view>

#include "engine/net/MasterServerEvent.h"
#include "engine/net/NetRegistration.h"
#include "engine/net/NetworkConnectionError.h"
#include "engine/net/NetworkDisconnection.h"
#include "engine/net/NetworkMessageInfo.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"

namespace engine::rt {

// Each statement starts one type's description and chains its members onto it. The strings are
// written by hand and are independent of the C++ identifiers, so renaming a C++ member does not
// change the registered name. Pointers to private fields compile only because the value classes
// grant this function access, which makes its name and signature part of that arrangement.
void RegisterEngineNetTypes(TypeRegistry& reg) {
  // The ipAddress lambda returns by value, so its result does not refer into the player. The
  // second equality function reduces a player to index_ alone; if that number serves as a hash,
  // players that == calls equal must share index_. The text function ignores its string argument
  // and calls ToString().
  reg.type<NetworkPlayer>("UnityEngine", "NetworkPlayer")
      .field("index", &NetworkPlayer::index_).nonPublic()
      .field("m_IPAddress", &NetworkPlayer::ipAddress_).nonPublic()
      .field("m_Port", &NetworkPlayer::port_).nonPublic()
      .property("ipAddress", [](const NetworkPlayer& p) { return p.ipAddress(); })
      .property("port", &NetworkPlayer::port)
      .equality([](const NetworkPlayer& a, const NetworkPlayer& b) { return a == b; },
                [](const NetworkPlayer& p) { return p.index_; })
      .toString([](const NetworkPlayer& p, std::string_view) { return p.ToString(); });

  // unassigned is registered as a static property, since it belongs to the type and not to one
  // identifier.
  reg.type<NetworkViewID>("UnityEngine", "NetworkViewID")
      .field("m_ID", &NetworkViewID::id_).nonPublic()
      .staticProperty("unassigned", &NetworkViewID::unassigned);

  // The time and the sender have both a stored field and a property with only a getter; the view
  // identifier is registered just as a field here.
  reg.type<NetworkMessageInfo>("UnityEngine", "NetworkMessageInfo")
      .field("m_TimeStamp", &NetworkMessageInfo::timeStamp_).nonPublic()
      .field("m_Sender", &NetworkMessageInfo::sender_).nonPublic()
      .field("m_ViewID", &NetworkMessageInfo::viewID_).nonPublic()
      .property("timestamp", &NetworkMessageInfo::timestamp)
      .property("sender", [](const NetworkMessageInfo& i) { return i.sender(); });

  // Names are paired with enumerators one by one, so an enumerator added to the header also needs
  // a line here to be registered.
  reg.type<NetworkDisconnection>("UnityEngine", "NetworkDisconnection")
      .value("LostConnection", NetworkDisconnection::LostConnection)
      .value("Disconnected", NetworkDisconnection::Disconnected);

  // The numbers come from the enumerators themselves, so the order of these lines does not set
  // them.
  reg.type<NetworkConnectionError>("UnityEngine", "NetworkConnectionError")
      .value("InternalDirectConnectFailed", NetworkConnectionError::InternalDirectConnectFailed)
      .value("EmptyConnectTarget", NetworkConnectionError::EmptyConnectTarget)
      .value("IncorrectParameters", NetworkConnectionError::IncorrectParameters)
      .value("CreateSocketOrThreadFailure", NetworkConnectionError::CreateSocketOrThreadFailure)
      .value("AlreadyConnectedToAnotherServer", NetworkConnectionError::AlreadyConnectedToAnotherServer)
      .value("NoError", NetworkConnectionError::NoError)
      .value("ConnectionFailed", NetworkConnectionError::ConnectionFailed)
      .value("AlreadyConnectedToServer", NetworkConnectionError::AlreadyConnectedToServer)
      .value("TooManyConnectedPlayers", NetworkConnectionError::TooManyConnectedPlayers)
      .value("RSAPublicKeyMismatch", NetworkConnectionError::RSAPublicKeyMismatch)
      .value("ConnectionBanned", NetworkConnectionError::ConnectionBanned)
      .value("InvalidPassword", NetworkConnectionError::InvalidPassword)
      .value("NATTargetNotConnected", NetworkConnectionError::NATTargetNotConnected)
      .value("NATTargetConnectionLost", NetworkConnectionError::NATTargetConnectionLost)
      .value("NATPunchthroughFailed", NetworkConnectionError::NATPunchthroughFailed);

  // Covers all five enumerators, 0 to 4; failures and successes share this one enumeration.
  reg.type<MasterServerEvent>("UnityEngine", "MasterServerEvent")
      .value("RegistrationFailedGameName", MasterServerEvent::RegistrationFailedGameName)
      .value("RegistrationFailedGameType", MasterServerEvent::RegistrationFailedGameType)
      .value("RegistrationFailedNoServer", MasterServerEvent::RegistrationFailedNoServer)
      .value("RegistrationSucceeded", MasterServerEvent::RegistrationSucceeded)
      .value("HostListReceived", MasterServerEvent::HostListReceived);
}

}  // namespace engine::rt
